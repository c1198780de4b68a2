// The maker's version feed as it arrives from the network: any bytes. A
// release is only ever taken with a valid version and an installer and page
// on the maker's own site.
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
    }
    (void) outcomeFor (release, "1.2.1");
    return 0;
}
