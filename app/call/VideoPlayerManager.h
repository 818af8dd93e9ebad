#pragma once
// The in-scene video player: a long-lived object around the engine's video player, with the
// observers that are told of its events.
// (Being built: the declarations below are the part other classes use.)
#include "core/SingletonGameObject.h"

#include <string>
#include <vector>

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

    void PlayVideo(const std::string& videoUrl);
    void StopVideo();
    void Release();

private:
    std::vector<Observer*> _observers;
};
