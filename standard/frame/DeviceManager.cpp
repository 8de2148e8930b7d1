/*
 * Measures the screen once when the manager is created and answers later questions from static
 * functions. The ratio, size and diagonal stay as Init left them, whereas the unit conversions
 * read the current Screen values and the common canvas on each call. Questions about apps, country
 * and system version are passed to the phone services, with the version text parsed here.
 */
#include "standard/frame/DeviceManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

#include "platform/render/Screen.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/system/Application.h"
#include "platform/system/Countries.h"
#include "platform/system/PhoneServices.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "standard/frame/SingleInstance.h"
#include "standard/frame/SoundManager.h"
#include "standard/frame/Vibration.h"

namespace standard {

using platform::Screen;

DeviceManager* DeviceManager::Instance = nullptr;
bool DeviceManager::ResolutionChanged = false;
float DeviceManager::ScreenWidth = 0;
float DeviceManager::ScreenHeight = 0;
float DeviceManager::ScreenRatio = 0;
float DeviceManager::DiagonalInches = 0;

namespace {
const platform::RectTransform* commonRect = nullptr;
const platform::CanvasScaler* commonScaler = nullptr;
}  // namespace

void DeviceManager::OnCreate() {
    // A manager that fails to register stops here, so it neither measures again nor raises
    // ResolutionChanged.
    if (!RegisterInstance(*this, Instance)) return;
    Init();
    StartRoutine(ChangeResolution());
}

void DeviceManager::OnDestroy() {
    ReleaseInstance(*this, Instance);
}

void DeviceManager::Init() {
    const float width = float(Screen::width), height = float(Screen::height);
    // Dividing the long side by the short one makes the ratio independent of orientation: 1080 x
    // 1920 and 1920 x 1080 both give about 1.78, a StandardScreen.
    ScreenRatio = Landscape() ? width / height : height / width;
    // Headless runs report no display of their own: the window's size stands in.
    ScreenWidth = float(Screen::nativeWidth > 0 ? Screen::nativeWidth : Screen::width);
    ScreenHeight = float(Screen::nativeHeight > 0 ? Screen::nativeHeight : Screen::height);
    // Uses the display's own size, not the window's: 1080 x 1920 at 440 dpi is about 2203 / 440,
    // or 5.0 inches.
    DiagonalInches = Screen::dpi > 0
                         ? std::sqrt(ScreenWidth * ScreenWidth + ScreenHeight * ScreenHeight) / Screen::dpi
                         : 0;
    platform::Application::SetNeverSleep(true);
    platform::Application::SetTargetFrameRate(60);
}

platform::Routine DeviceManager::ChangeResolution() {
    ResolutionChanged = true;
    co_await platform::NextFrame{};
    ResolutionChanged = false;
}

bool DeviceManager::Landscape() {
    return Screen::width > Screen::height;
}

bool DeviceManager::InternetEnabled() {
    return platform::Application::InternetReachability() != platform::NetworkReachability::NotReachable;
}

void DeviceManager::InternetEnabled(bool value) {
    (void)platform::PhoneServices::Current().SetWifiEnabled(value);
}

void DeviceManager::Vibrate(int64_t millisec) {
    if (SoundManager::Mute()) return;
    Vibration::Vibrate(millisec);
}

float DeviceManager::ConvertDpToPx(float dp) {
    // At 320 dpi, 10 dp become 20 px. Without a reported dpi the result is 0, while ConvertPxToDp
    // returns its argument.
    return Screen::dpi * dp / 160.0f;
}

float DeviceManager::ConvertPxToDp(float px) {
    return Screen::dpi > 0 ? px * 160.0f / Screen::dpi : px;
}

platform::vec2 DeviceManager::CanvasSize() {
    // A canvas rectangle with a zero side is passed over in favour of the screen size, because the
    // conversions below divide by this result.
    if (commonRect) {
        platform::vec2 size = commonRect->GetRect().size;
        if (size.x > 0 && size.y > 0) return size;
    }
    return {float(Screen::width), float(Screen::height)};
}

float DeviceManager::ConvertCanvasToScreenX(float canvasLength) {
    // A 1080-pixel screen over a 720-unit canvas has 1.5 pixels per unit, so 100 units become 150
    // pixels.
    return float(Screen::width) / CanvasSize().x * canvasLength;
}

float DeviceManager::ConvertCanvasToScreenY(float canvasLength) {
    return float(Screen::height) / CanvasSize().y * canvasLength;
}

float DeviceManager::ConvertScreenToCanvas(float screenLength) {
    // The inverse of ConvertCanvasToScreenX. It uses the horizontal factor alone, so a vertical
    // length converts exactly only when both axes scale alike.
    return screenLength / (float(Screen::width) / CanvasSize().x);
}

float DeviceManager::ScaleCanvasLengthReferenceToDevice(float referenceLength) {
    // Without a scaler the canvas is its own reference and the length comes back unchanged. With a
    // reference height of 1280 and a canvas height of 1600, 100 becomes 125.
    float referenceHeight = commonScaler ? commonScaler->referenceResolution.y : CanvasSize().y;
    if (referenceHeight <= 0) return referenceLength;
    return CanvasSize().y / referenceHeight * referenceLength;
}

void DeviceManager::SetCommonCanvas(const platform::RectTransform* rect,
                                    const platform::CanvasScaler* scaler) {
    // The pointers are borrowed and read on later calls, so both objects must stay alive until
    // they are replaced or set to null.
    commonRect = rect;
    commonScaler = scaler;
}

bool DeviceManager::GetAndroidVersionNum(int& version) {
    return ParseVersionNum(platform::PhoneServices::Current().OperatingSystemDescription(), version);
}

bool DeviceManager::ParseVersionNum(std::string_view description, int& version) {
    version = 0;
    size_t dash = description.find('-');
    size_t start = dash == std::string_view::npos ? 0 : dash + 1;
    // Two characters are required: "API-34" gives 34, but "API-9" is refused because only one
    // follows the dash.
    if (start + 2 > description.size()) return false;
    std::string_view two = description.substr(start, 2);
    // As a whole-number parse reads them: spaces around, an optional sign, then digits.
    size_t i = 0;
    while (i < two.size() && two[i] == ' ') ++i;
    bool negative = false;
    // The index moves past either sign, but only a minus sets the flag.
    if (i < two.size() && (two[i] == '-' || two[i] == '+')) negative = two[i++] == '-';
    int value = 0, digits = 0;
    // The cast matters because std::isdigit is undefined for negative char values.
    while (i < two.size() && std::isdigit(static_cast<unsigned char>(two[i]))) {
        value = value * 10 + (two[i++] - '0');
        ++digits;
    }
    while (i < two.size() && two[i] == ' ') ++i;
    // Refuses text without digits and text with anything left over, such as "3a"; version is still
    // 0 then.
    if (digits == 0 || i != two.size()) return false;
    version = negative ? -value : value;
    return true;
}

bool DeviceManager::IsPackageInstalled(std::string_view packageName) {
    return platform::PhoneServices::Current().IsPackageInstalled(packageName);
}

std::string DeviceManager::GetCountryName() {
    return platform::Countries::NameOf(platform::PhoneServices::Current().DefaultLocaleCountry());
}

std::vector<std::string> DeviceManager::GetCountryList() {
    std::vector<std::string> names;
    std::set<std::string> seen;
    // The set only detects repeats; the vector keeps the order in which the names first appear.
    for (const platform::Countries::Country& country : platform::Countries::All())
        if (seen.insert(country.name).second) names.push_back(country.name);
    return names;
}

REGISTER_COMPONENT(DeviceManager, Behaviour)

}  // namespace standard
