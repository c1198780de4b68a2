#pragma once

#include <string>
#include <string_view>

// The case rules the editor applies to its texts, by language. Standard
// library only, like the text tables.
namespace zo::plugins::zuv::ui::i18n
{
// The UTF-8 text upper-cased: a to z, Latin-1 and Latin Extended-A letters,
// Cyrillic; ß becomes SS, ı becomes I, and in Turkish (language 2) i becomes
// İ. Bytes that do not decode as UTF-8 are copied unchanged.
std::string toUpperFor (std::string_view text, int languageIndex);

// The first character upper-cased as by toUpperFor, the rest unchanged.
std::string capitaliseFor (std::string_view text, int languageIndex);
} // namespace zo::plugins::zuv::ui::i18n
