// The maker's version feed as it arrives from the network: any bytes. A
// release is only ever taken with a valid version, and every address it
// holds on the maker's own site.
#include "plugins/zuv/update/Check.h"
#include "plugins/zuv/update/Release.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    using namespace zo::plugins::zuv::update;
    if (size >= (size_t) Check::maxBodyBytes)
        return 0; // the check never reads more
    const auto body = zuvfuzz::textOf (data, size);
    const auto release = parseRelease (body, Check::feedMember);
    if (! release.isEmpty())
    {
        if (! Version::parse (release.version).valid)
            std::abort();
        if (release.installer.isNotEmpty() && ! isOnMakerSite (release.installer))
            std::abort();
        if (release.page.isNotEmpty() && ! isOnMakerSite (release.page))
            std::abort();
        // What YES opens is always on the maker's site; a download the feed described has its size and checksum.
        if (! isOnMakerSite (release.addressToOpen()))
            std::abort();
        if (release.download.sha256.isNotEmpty() && (release.download.size <= 0 || release.download.sha256.length() != 64))
            std::abort();
    }
    (void) outcomeFor (release, "1.2.1");
    return 0;
}
