// Plays a video file into a texture shown on a RawImage, muted (any audio track is ignored). The file is
// opened and decoded on one worker thread of the player's own into a small bounded queue of frames; the
// main thread only takes the frame that is due and hands its pixels to the texture, so decoding never
// stalls a frame. Frames are timed by scaled game time times playbackSpeed (a pause of the game pauses
// the video). A looping clip runs on from its last frame into its first without a gap. A file that does
// not open or decode leaves the player unprepared, with one log line naming the file.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/scene/Behaviour.h"

namespace platform {

class RawImage;
class Texture;

class VideoPlayer : public Behaviour {
public:
    template <class V>
    void Fields(V& v) {
        v("url", url);
        v("playOnAwake", playOnAwake);
        v("isLooping", isLooping);
        v("playbackSpeed", playbackSpeed);
        v("targetImage", targetImage);
    }

    VideoPlayer();
    ~VideoPlayer() override;

    /// Path of the local video file played (content files: a path as given, not under content/).
    const std::string& Url() const { return url; }
    /// Plays another file: stops the current one and forgets it (unprepared until prepared again).
    void SetUrl(std::string path);

    /// Starts playing once prepared (preparing first if needed); resumes a paused player.
    void Play();
    /// Holds the current frame; Play resumes from it.
    void Pause();
    /// Stops, closes the file and ends the worker; unprepared afterwards, the last frame stays shown.
    void Stop();
    /// Opens the file on the worker thread (Play does this too); no effect while prepared or preparing.
    void Prepare();

    /// True once the file opened and its first frame is decoded, until Stop or SetUrl.
    bool isPrepared() const;
    bool isPlaying() const { return playing; }
    /// Clip time of the frame shown, in seconds; a looping clip's time runs on across its passes.
    double time() const;
    /// Seconds of processor time the decoder thread has used (benchmarks); 0 without one.
    double DecoderCpuSeconds() const;
    /// The clip's size in pixels (0 until prepared).
    int width() const;
    int height() const;
    /// The texture the frames go to (made when first prepared, sized to the clip); null before.
    const Texture* texture() const;

    /// Start playing when enabled (after a url is set).
    bool playOnAwake = true;
    /// Play again from the start after the last frame.
    bool isLooping = true;
    /// Multiplies the passage of game time for the clip; 0 holds the frame, negative counts as 0.
    float playbackSpeed = 1;
    /// Shows the texture; when absent, the RawImage on the player's own node, if any. Not owned.
    RawImage* targetImage = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    struct Decoder;  // the worker thread and its queue

    // Takes the frames due by clip time `until` (negative: the next one, whatever its time) and shows
    // the last; false when none was due.
    bool TakeDueFrames(double until);
    RawImage* Target() const;

    std::string url;
    // run-time state, not read from content
    std::unique_ptr<Decoder> decoder;
    std::unique_ptr<Texture> frameTexture;
    std::vector<Color32> pending;  // a frame's buffer on its way between the worker and the texture
    double clock = 0;              // seconds of clip time played, across loops
    double shownTime = 0;          // clip time of the frame on the texture, across loops
    bool playing = false;          // asked to play (may still be preparing)
    bool failureLogged = false;
};

}  // namespace platform
