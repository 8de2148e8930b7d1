// The house-ad widget: shows one of the maker's other apps as the house-ad manager chooses it, with its
// looping promotional video, its name, and a button that opens its store page. Subscribed to the
// manager's end of load, so it (re)initialises when the list arrives; each ShowAd counts one showing.
#pragma once

#include <string>

#include "platform/core/Action.h"
#include "platform/core/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Node.h"
#include "platform/time/Routine.h"

namespace platform {
class Button;
class RawImage;
class Text;
class VideoPlayer;
}  // namespace platform

namespace standard {

class HouseAdNative : public platform::Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("ad", ad);
        v("noAd", noAd);
        v("button", button);
        v("gameName", gameName);
        v("video", video);
        v("image", image);
        v("loadingImage", loadingImage);
        v("commingSoonText", commingSoonText);
        v("videoTimeoutSeconds", videoTimeoutSeconds);
    }
    template <class M>
    void Methods(M& m) {
        m("Init", &HouseAdNative::Init);
        m("ShowAd", &HouseAdNative::ShowAd);
        m("OnClickButton", &HouseAdNative::OnClickButton);
    }

    /// Remembers the video's place, wires the button and subscribes Init to the manager's end of load.
    void OnCreate() override;
    void OnDisable() override;
    /// Leaves the manager's end-of-load callback.
    void OnDestroy() override;
    bool HasFrameHooks() const override { return false; }

    /// Shows the widget: hidden when no app is left to show, the loading image until the list has come,
    /// else the ad (ShowAd).
    void Init();
    /// One showing of the app the rotation gives (a new one once the last has had its showings).
    void ShowAd();
    /// Opens the shown app's store page (unless the "no ad" panel shows) and marks the app clicked.
    void OnClickButton();

    /// Container of the ad content; the video is shown inside it.
    platform::Node* ad = nullptr;
    /// The "no ad" panel: off at start; while it shows, clicks do nothing.
    platform::Node* noAd = nullptr;
    platform::Button* button = nullptr;
    platform::Text* gameName = nullptr;
    platform::VideoPlayer* video = nullptr;
    /// Handed to the manager, which does not use it.
    platform::RawImage* image = nullptr;
    /// Shown while the list or the video loads.
    platform::Node* loadingImage = nullptr;
    platform::Node* commingSoonText = nullptr;
    /// Seconds of real time the video may take to become playable before the widget shows "no ad".
    float videoTimeoutSeconds = 20;

    bool HaveToLoad() const { return haveToLoad; }
    int ContentsIndex() const { return contentsIndex; }
    const std::string& StoreLink() const { return storeLink; }

private:
    platform::Routine PlayVideoRoutine();
    /// Puts a video detached for loading back under `ad` at its authored place.
    void ReattachVideo();

    // run-time state, not read from content
    platform::vec2 initVideoPos{0};
    float initVideoScale = 1;
    std::string storeLink;
    bool haveToLoad = true;
    int contentsIndex = 0;
    platform::RoutineHandle playVideoRoutine;
    platform::ActionToken endOfLoadToken = 0;
    bool videoDetached = false;
};

}  // namespace standard
