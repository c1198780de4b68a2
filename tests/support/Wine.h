#pragma once

namespace zuvtest
{
// True when the Windows build runs under Wine. A few tests depend on Windows
// behaviour that Wine's libraries do not reproduce; they skip themselves there
// and say why.
bool runningUnderWine();
} // namespace zuvtest
