/*
 * Plays clips through SDL2_mixer, giving a voice either a mixer channel or the single music
 * stream. Start picks the path, and a voice gets its id and its place in voices_ only once
 * playback has begun. Decoded chunks are cached by clip address and refer to the clip weakly,
 * while voices hold it strongly, so the cache does not drop a chunk that a voice still uses. A
 * voice has ended when the finish count of its channel or of the music differs from the one it
 * stored at its start.
 */
#include "MixerOutput.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

namespace engine::detail {
namespace {

// Written by the mixer's callbacks on the audio thread (or inside a halt on the main thread).
std::array<std::atomic<unsigned>, MixerOutput::kChannels> channelFinishes{};
std::atomic<unsigned> musicFinishes{0};

// Only a counter is touched here, because SDL_mixer does not allow calls to its own functions from
// this callback.
void SDLCALL OnChannelFinished(int channel) {
    if (channel >= 0 && channel < MixerOutput::kChannels) channelFinishes[channel].fetch_add(1);
}
void SDLCALL OnMusicFinished() { musicFinishes.fetch_add(1); }

// MIX_MAX_VOLUME is 128, so 0.5 gives 64. The clamp also catches one-shots whose scale lifts them
// above 1.
int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// SDL reads these bytes in place, so they must stay valid for as long as the stream is used.
SDL_RWops* ReadFrom(std::span<const std::uint8_t> bytes) {
    return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace

std::unique_ptr<MixerOutput> MixerOutput::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio did not start: ") + SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = std::string("the audio device did not open: ") + Mix_GetError();
        // Undoes the earlier steps in reverse order, so that a later Open starts afresh.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    Mix_ChannelFinished(OnChannelFinished);
    Mix_HookMusicFinished(OnMusicFinished);
    return std::unique_ptr<MixerOutput>(new MixerOutput());
}

MixerOutput::~MixerOutput() {
    // Playback stops first, so the mixer reads nothing that is freed below. The music is freed
    // before voices_.clear() releases the bytes it streams from, and all of this happens before
    // the device closes.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& voice : voices_)
        if (voice->music) Mix_FreeMusic(voice->music);
    voices_.clear();
    for (auto& [clip, cached] : chunks_) Mix_FreeChunk(cached.chunk);
    chunks_.clear();
    Mix_ChannelFinished(nullptr);
    Mix_HookMusicFinished(nullptr);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

MixerOutput::Voice* MixerOutput::Find(VoiceId id) {
    for (auto& voice : voices_)
        if (voice->id == id) return voice.get();
    return nullptr;
}

const MixerOutput::Voice* MixerOutput::Find(VoiceId id) const {
    for (const auto& voice : voices_)
        if (voice->id == id) return voice.get();
    return nullptr;
}

int MixerOutput::StreamedVoiceCount() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const auto& voice) { return voice->music; }));
}

void MixerOutput::ForgetDeadChunks() {
    // A clip that nobody holds any more plays on no voice (voices hold their clips).
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        if (it->second.clip.expired()) {
            Mix_FreeChunk(it->second.chunk);
            it = chunks_.erase(it);
        } else {
            ++it;
        }
    }
}

Mix_Chunk* MixerOutput::ChunkOf(const std::shared_ptr<const AudioClip>& clip) {
    // Must come before the lookup: a new clip may sit at the address of a dead one and would
    // otherwise be given the dead clip's chunk.
    ForgetDeadChunks();
    if (auto found = chunks_.find(clip.get()); found != chunks_.end()) return found->second.chunk;
    if (clip->Bytes().empty()) {
        log::Error("The sound \"{0}\" cannot play: its bundle was unloaded; load it again", clip->Name());
        return nullptr;
    }
    // The decoded chunk no longer depends on the clip's bytes. The 1 makes SDL_mixer close the
    // stream itself.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(ReadFrom(clip->Bytes()), 1);
    if (!chunk) {
        log::Error("The sound \"{0}\" cannot play: decoding it failed ({1})", clip->Name(), Mix_GetError());
        return nullptr;
    }
    chunks_[clip.get()] = Cached{clip, chunk};
    return chunk;
}

int MixerOutput::FreeChannel() const {
    for (int channel = 0; channel < kChannels; ++channel) {
        if (Mix_Playing(channel)) continue;
        // A channel that has gone quiet may still belong to a voice nobody has stopped yet. If it
        // were given away, Pause or SetVolume on the old voice would act on the new sound.
        bool ours = std::any_of(voices_.begin(), voices_.end(), [&](const auto& voice) { return voice->channel == channel; });
        if (!ours) return channel;
    }
    return -1;
}

bool MixerOutput::StartChannel(Voice& voice, float volume, bool loop) {
    Mix_Chunk* chunk = ChunkOf(voice.clip);
    if (!chunk) return false;
    const int channel = FreeChannel();
    if (channel < 0) {
        log::Warning("The sound \"{0}\" is skipped: all {1} audio channels are busy", voice.clip->Name(), kChannels);
        return false;
    }
    // Read before playing: a finish counted later belongs to this voice.
    voice.finishesAtStart = channelFinishes[channel].load();
    // Set before playing, so the sound does not begin at the volume the channel's previous user
    // left.
    Mix_Volume(channel, MixerVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        log::Error("The sound \"{0}\" cannot play: {1}", voice.clip->Name(), Mix_GetError());
        return false;
    }
    voice.channel = channel;
    return true;
}

bool MixerOutput::StartMusic(Voice& voice, float volume, bool loop) {
    // Music is decoded while it plays, so the voice streams from its own copy and goes on even if
    // the clip releases its bytes.
    voice.musicBytes.assign(voice.clip->Bytes().begin(), voice.clip->Bytes().end());
    voice.music = Mix_LoadMUS_RW(ReadFrom(voice.musicBytes), 1);
    if (!voice.music) {
        log::Error("The music \"{0}\" cannot play: decoding it failed ({1})", voice.clip->Name(), Mix_GetError());
        return false;
    }
    // Read before Mix_PlayMusic, so that even a very early finish is counted as this voice's.
    voice.finishesAtStart = musicFinishes.load();
    Mix_VolumeMusic(MixerVolume(volume));
    if (Mix_PlayMusic(voice.music, loop ? -1 : 0) != 0) {
        log::Error("The music \"{0}\" cannot play: {1}", voice.clip->Name(), Mix_GetError());
        Mix_FreeMusic(voice.music);
        voice.music = nullptr;
        return false;
    }
    return true;
}

VoiceId MixerOutput::Start(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop, VoiceKind kind) {
    auto voice = std::make_unique<Voice>();
    voice->clip = clip;
    // The mixer has one music stream, so a second long clip is decoded into a chunk instead. A
    // 180-second Ogg clip of a source streams if no other voice does; a 19-second one, a WAV or a
    // one-shot takes a channel. A streamed voice that has ended still holds the stream until it is
    // stopped.
    const bool stream = kind == VoiceKind::Source && clip->Format() == AudioFormat::OggVorbis &&
                        clip->LengthSeconds() >= kStreamSeconds && !clip->Bytes().empty() && StreamedVoiceCount() == 0;
    // On failure the voice is dropped without an id, and 0 tells the caller that nothing plays.
    if (!(stream ? StartMusic(*voice, volume, loop) : StartChannel(*voice, volume, loop))) return 0;
    voice->id = NextVoiceId();
    voices_.push_back(std::move(voice));
    return voices_.back()->id;
}

void MixerOutput::Pause(VoiceId id) {
    if (Voice* voice = Find(id)) {
        if (voice->music) Mix_PauseMusic();
        else Mix_Pause(voice->channel);
    }
}

void MixerOutput::Resume(VoiceId id) {
    if (Voice* voice = Find(id)) {
        if (voice->music) Mix_ResumeMusic();
        else Mix_Resume(voice->channel);
    }
}

void MixerOutput::Stop(VoiceId id) {
    auto found = std::find_if(voices_.begin(), voices_.end(), [&](const auto& voice) { return voice->id == id; });
    if (found == voices_.end()) return;
    Voice& voice = **found;
    if (voice.music) {
        Mix_HaltMusic();
        Mix_FreeMusic(voice.music);
    } else if (!Ended(id)) {
        // Reached only if the channel has not finished since this voice started; an ended voice
        // needs no halt.
        Mix_HaltChannel(voice.channel);
    }
    // Erasing the voice also frees musicBytes, so it has to follow Mix_FreeMusic.
    voices_.erase(found);
}

void MixerOutput::SetVolume(VoiceId id, float volume) {
    if (Voice* voice = Find(id)) {
        if (voice->music) Mix_VolumeMusic(MixerVolume(volume));
        else Mix_Volume(voice->channel, MixerVolume(volume));
    }
}

bool MixerOutput::Ended(VoiceId id) const {
    const Voice* voice = Find(id);
    // An unknown id, such as one from the silent output, is not reported as ended; the source's
    // own clock then decides.
    if (!voice) return false;
    const unsigned now = voice->music ? musicFinishes.load() : channelFinishes[voice->channel].load();
    // The channel is not reused before this voice is stopped, so a changed count means this voice:
    // started at 3, it has ended once the count is 4. Testing for inequality also holds when the
    // counter wraps.
    return now != voice->finishesAtStart;
}

}  // namespace engine::detail
