#pragma once

// The maker's addresses and byline, in one place for every part of the editor
// that shows or opens them.
namespace zo::plugins::zuv::product
{
inline constexpr const char* domain = "zorvane.com";
inline constexpr const char* webSite = "https://zorvane.com";
inline constexpr const char* supportEmail = "support@zorvane.com";
inline constexpr const char* byline = "ZUV by zorvane";
} // namespace zo::plugins::zuv::product
