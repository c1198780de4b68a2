#pragma once

// The maker's addresses and byline, in one place for the editor and the
// update check, both of which show or open them.
// Also joined into translated sentences at compile time, hence a macro.
#define ZUV_MAKER_DOMAIN "zorvane.com"

namespace zo::plugins::zuv::product
{
inline constexpr const char* domain = ZUV_MAKER_DOMAIN;
inline constexpr const char* webSite = "https://zorvane.com";
inline constexpr const char* supportEmail = "support@zorvane.com";
inline constexpr const char* byline = "ZUV by zorvane";
} // namespace zo::plugins::zuv::product
