// Entry point of the editor kit's tests: JUCE started, APPDATA pointed at a
// fresh temporary folder, and the shared typefaces held for the whole run.
#include "KitTestSupport.h"
#include "gui/Typography.h"
#include "support/TemporaryAppData.h"

namespace
{
// Holds the typefaces from the first test to the last, like an open editor.
class TypefaceHolder : public ::testing::Environment
{
public:
    void SetUp() override { holder = std::make_unique<juce::SharedResourcePointer<zo::gui::TypefaceCache>>(); }
    void TearDown() override { holder.reset(); }

private:
    std::unique_ptr<juce::SharedResourcePointer<zo::gui::TypefaceCache>> holder;
};
} // namespace

int main (int argc, char** argv)
{
    ::testing::AddGlobalTestEnvironment (new TypefaceHolder());
    return zuvtest::runTestsWithTemporaryAppData (argc, argv, "zuv-gui-test-appdata");
}
