#pragma once

#include <cstddef>

// A strict look at XML text before JUCE's parser sees it. JUCE's XmlDocument
// trusts its input: some damaged files make it loop for ever, and deep
// nesting recurses without limit. Files the plug-in writes always pass; anything
// outside plain, well-formed XML is refused.
namespace zo::core
{
// Valid UTF-8 (an optional byte-order mark), an optional <?xml ...?> prolog,
// then exactly one element with quoted attributes, text, entities, comments
// and CDATA, nested at most maxDepth deep. No other processing instructions
// and no document type declarations.
bool isPlainXml (const void* data, std::size_t size, int maxDepth = 32);
} // namespace zo::core
