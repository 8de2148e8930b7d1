// Questions about the device and small device actions: measures the screen once at creation and sorts
// its aspect ratio into four screen classes, converts between density-independent units, pixels and
// canvas units, reports reachability, asks the phone services about installed apps, the system version
// and the country, and vibrates. Also keeps the screen awake and asks for 60 frames per second.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/time/Routine.h"

namespace platform {
class CanvasScaler;
class RectTransform;
}  // namespace platform

namespace standard {

class DeviceManager : public platform::Behaviour {
public:
    static DeviceManager* Instance;
    /// True from the manager's creation until the next frame.
    static bool ResolutionChanged;
    /// The main display's own size in pixels.
    static float ScreenWidth;
    static float ScreenHeight;
    /// Long side over short side of the app's screen as it is used; 0 until the manager is created.
    static float ScreenRatio;
    /// Screen diagonal in inches; 0 when the platform reports no dots per inch.
    static float DiagonalInches;

    void OnCreate() override;
    void OnDestroy() override;
    bool HasFrameHooks() const override { return false; }

    /// Measures the screen and applies the run's display settings (no sleep, 60 fps).
    void Init();

    static bool IpadScreen() { return ScreenRatio > 0 && ScreenRatio < 1.45f; }
    static bool GalaxyTabScreen() { return ScreenRatio >= 1.45f && ScreenRatio < 1.7f; }
    static bool StandardScreen() { return ScreenRatio >= 1.7f && ScreenRatio < 1.9f; }
    static bool GalaxyScreen() { return ScreenRatio >= 1.9f; }
    /// True when the screen is wider than it is tall.
    static bool Landscape();

    /// True when the device reports any network reachability.
    static bool InternetEnabled();
    /// Asks the phone to switch Wi-Fi; where that is not allowed nothing changes.
    static void InternetEnabled(bool value);
    /// Vibrates unless the sound manager is muted.
    static void Vibrate(int64_t millisec);

    /// dpi × dp ÷ 160, with the screen's current dots per inch.
    static float ConvertDpToPx(float dp);
    /// px × 160 ÷ dpi; px itself when the platform reports no dots per inch.
    static float ConvertPxToDp(float px);
    /// Screen pixels per canvas unit across × canvasLength (the common canvas; see SetCommonCanvas).
    static float ConvertCanvasToScreenX(float canvasLength);
    /// Screen pixels per canvas unit down × canvasLength.
    static float ConvertCanvasToScreenY(float canvasLength);
    static float ConvertScreenToCanvas(float screenLength);
    /// Canvas height over the scaler's reference height × referenceLength.
    static float ScaleCanvasLengthReferenceToDevice(float referenceLength);
    /// The common overlay canvas the conversions measure against (its rectangle and scaler). Until one
    /// is set the canvas is taken as the screen itself and the reference as the screen's height.
    static void SetCommonCanvas(const platform::RectTransform* rect, const platform::CanvasScaler* scaler);

    /// The API level: the two characters after the first "-" of the operating-system description, as a
    /// decimal number (from the start when there is no "-"). False, with `version` 0, when they are not
    /// a number.
    static bool GetAndroidVersionNum(int& version);
    /// The same parse of a given description.
    static bool ParseVersionNum(std::string_view description, int& version);
    static bool IsPackageInstalled(std::string_view packageName);
    /// The English name of the device's country; empty when unknown.
    static std::string GetCountryName();
    /// The English names of every known region, without duplicates.
    static std::vector<std::string> GetCountryList();

private:
    platform::Routine ChangeResolution();
    static platform::vec2 CanvasSize();
};

}  // namespace standard
