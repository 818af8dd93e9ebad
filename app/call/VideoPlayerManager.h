#pragma once
// The in-scene video player: a long-lived object around the engine's video player, with the
// observers that are told of its events.
//
// PlayVideo stops what plays, takes the new source, prepares it (observers: VideoPlayerPrepare;
// the controls' object is shown), waits for it, puts the picture on `_rawObject`'s RawImage,
// stretched over the controls' area (turned by -90 degrees when the video is landscape and the
// area portrait, or the other way round), and plays (VideoPlayerPlay). At the end the
// picture and the controls hide (VideoPlayerDone). A video that cannot play is logged and told
// to the observers (VideoPlayerError); nothing more comes of it.
//
// Registered as "VideoPlayerManager" (fields "_rawObject", "_componentsObject"; operations
// "PlayVideo" with an address, "StopVideo", "Release", "Pause", "Play", "TogglePlayback",
// "Seek", "SeekBySeconds", "SeekForward", "SeekBackward"). Main thread only.
#include "core/SingletonGameObject.h"

#include "engine/core/ObserverList.h"
#include "engine/core/Routine.h"
#include "engine/scene/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class RawImage;
class TextAsset;
class VideoPlayer;
}  // namespace engine

class Character;

class VideoPlayerManager : public SingletonGameObject<VideoPlayerManager> {
public:
    // Told of the player's events, in registration order.
    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void VideoPlayerPrepare() = 0;
        virtual void VideoPlayerPlay() = 0;
        virtual void VideoPlayerDone() = 0;
        virtual void VideoPlayerPause(bool pause) = 0;
        virtual void VideoPlayerStop() = 0;
        virtual void VideoPlayerError(const std::string& message) = 0;
    };

    // Adds the observer unless it is registered already (then false).
    bool RegisterObserver(Observer* observer);
    void UnregisterObserver(Observer* observer);

    // A movie asset (see engine::VideoPlayer for clips).
    void PlayVideo(std::shared_ptr<const engine::TextAsset> videoClip);
    void PlayVideo(const std::string& videoUrl);
    // A song content's main file, as a "file://" address.
    void PlayVideo(const Character& character);
    // Hides the picture and the controls and stops the player.
    void StopVideo();
    void Release();

    void Pause();
    void Play();
    void TogglePlayback();

    // To a fraction 0..1 of the video (kept within it): the frame fraction x frames, at most
    // the last one.
    void Seek(float seek);
    // Seeks by `seconds` from the current time.
    void SeekBySeconds(float seconds);
    // Moves the frame by `amount` frames (kept within the video).
    void SeekForward(int amount);
    void SeekBackward(int amount);

    // The frame shown, or the one being sought.
    std::int64_t GetCurrentFrame() const;
    std::uint64_t GetTotalFrames() const;
    bool IsPlaying() const;
    double GetTotalLength() const;
    // Frames / frame rate, in whole seconds.
    int GetDuration() const;
    // Current frame / frames (0 without a video).
    float GetProgress() const;
    float GetCurrentSeekRate() const;
    // Elapsed and total time, "MM:SS".
    std::string GetTimecode() const;
    std::string GetTotalTimecode() const;

    // The turn of the picture shown, in degrees: -90 when it was turned to fill the area, else 0.
    int GetPictureRotation() const { return _pictureRotation; }

    // "MM:SS": whole minutes and whole seconds, each with a leading 0 below 10.
    static std::string TimeText(double seconds);

    // Serialized.
    engine::Handle<engine::GameObject> _rawObject;         // shows the picture (a RawImage)
    engine::Handle<engine::GameObject> _componentsObject;  // the controls, shown while a video is open

protected:
    void Awake() override;

private:
    engine::Routine PlayVideo();
    void StartPlaying();
    void SeekToFrame(std::int64_t frame);
    template <class Event>
    void Notify(Event event);

    void OnPrepareCompleted();
    void OnSeekCompleted();
    void OnErrorReceived(const std::string& message);
    void OnEndReached();

    engine::ObserverList<Observer*> _observers;
    engine::Handle<engine::VideoPlayer> _videoPlayer;
    std::shared_ptr<const engine::TextAsset> _videoClip;
    std::string _videoUrl;
    std::uint64_t _totalFrameCount = 0;
    double _totalLength = 0;
    // A seek the player has not shown yet: until then its frame counts as the current one.
    bool _isSeeking = false;
    std::int64_t _seekFrame = 0;
    engine::RoutineId _playRoutine;
    std::uint64_t _playSerial = 0;  // counts starts and stops of playing
    int _pictureRotation = 0;
};
