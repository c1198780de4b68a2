#pragma once

#include <vector>
#include <juce_gui_basics/juce_gui_basics.h>

#include "plugins/zuv/ui/PlateGeometry.h"

namespace zo::plugins::zuv::ui
{
// The photographed front plate behind the editor's body and header: plate,
// the extension strip and its screws while the advanced panel is open, value
// windows and the captions lettered on the plate. The plate is composed once
// per scale and state into one picture; painting only blits it.
class Backdrop : public juce::Component
{
public:
    struct Window
    {
        juce::Image image;
        float x = 0, y = 0, width = 0, height = 0;
    };
    struct Caption
    {
        juce::String text;
        float x = 0, y = 0, size = 0, width = 0;
    };
    // The painted art it composes (tools/zuv-art), the embedded pictures
    // unless a test paints others.
    struct Pictures
    {
        juce::Image plate, extension, screwLeft, screwRight, wordAmount, wordAdvanced;
        static Pictures embedded();
    };

    explicit Backdrop (Pictures pictures = Pictures::embedded());

    void setPlateHeaderHeight (int height);
    void setCornerRadius (float radius);
    void setAdvancedOpen (bool open);
    // Upper-cased captions of the amount knob and advanced key; in German the
    // lettered word pictures take their place.
    void setCaptions (const juce::String& amount, const juce::String& advanced, bool german);
    void setWindows (std::vector<Window> windows);
    void setAdvancedCaptions (std::vector<Caption> captions);
    void setHeaderCaptions (std::vector<Caption> captions);
    void invalidatePicture();

    // Paints the plate with its top at y = yOffset: the backdrop uses minus the
    // header height, the header 0.
    void paintPlate (juce::Graphics& g, float yOffset);

    bool usesGermanWords() const noexcept;
    float getPictureScale() const noexcept { return pictureScale; }
    const juce::Image& getPicture() const noexcept { return picture; }
    bool isAdvancedOpen() const noexcept { return advancedOpen; }

    void paint (juce::Graphics& g) override { paintPlate (g, (float) -plateHeaderHeight); }
    void resized() override { invalidatePicture(); }

    // Where a screw lands: its plate position keeps its distance from the
    // window's bottom edge however tall the window is.
    static juce::Rectangle<float> screwBounds (const plate::Screw& screw, juce::Point<int> imageSize, float windowHeight);

    // The plate picture is 2052 x 1500 pixels drawn over the 860 x 629 window.
    static constexpr int plateWidthUnits = plate::width;
    static constexpr int closedHeightUnits = plate::closedHeight;
    static constexpr float unitsPerPlatePixelX = (float) plateWidthUnits / (float) plate::photograph::width;
    static constexpr float unitsPerPlatePixelY = (float) closedHeightUnits / (float) plate::photograph::height;
    static constexpr float openClip = plate::strip::top;

private:
    void buildPicture (float scale);
    const juce::Image& plateSource();
    static void paintCaption (juce::Graphics& g, const Caption& caption, float yOffset);

    Pictures art;
    juce::Image germanPlate;
    juce::Image picture;
    float pictureScale = 0.0f;
    int plateHeaderHeight = (int) ui::plate::headerHeight;
    float cornerRadius = ui::plate::cornerRadius;
    bool advancedOpen = false;
    juce::String amountCaption, advancedCaption;
    bool germanWords = false;
    std::vector<Window> windows;
    std::vector<Caption> advancedCaptions, headerCaptions;
};
} // namespace zo::plugins::zuv::ui
