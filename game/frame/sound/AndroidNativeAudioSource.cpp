/*
 * Plays one loaded file through the pool and tracks the playback state itself, in flags and a
 * stream id where -1 means no stream. Play, Stop, Pause and Resume change the pool and the flags
 * together. Update compares the listener with that state and rescales, pauses or resumes the
 * stream. After Dispose the file id is -1 and Play throws.
 */
#include "game/frame/sound/AndroidNativeAudioSource.h"

#include <algorithm>

#include "base/Exceptions.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Mathf.h"
#include "game/frame/sound/AudioListener.h"
#include "platform/audio/NativeAudioPool.h"

namespace DravEngine::Sound {

namespace {

constexpr int kLoopForever = -1;
constexpr int kPlayOnce = 0;

}  // namespace

AndroidNativeAudioSource::AndroidNativeAudioSource(platform::NativeAudioPool& pool, const engine::AudioSource& source,
                                                   const std::filesystem::path& path, float volume)
    : _pool(pool),
      _volume(std::clamp(volume, 0.0f, 1.0f)),
      _priority(std::max(source.priority(), 0)),
      _loop(source.loop()) {
    _fileID = _pool.Load(path);
    if (_fileID < 0) throw base::InvalidOperationException("Unable to load sound file. Path: " + path.string());
}

void AndroidNativeAudioSource::SetVolume(float volume) { _volume = std::clamp(volume, 0.0f, 1.0f); }

float AndroidNativeAudioSource::clipLength() const { throw base::NotSupportedException(); }

void AndroidNativeAudioSource::Play() {
    if (_fileID < 0) throw base::InvalidOperationException("Cannot play file that has not been loaded");
    if (_isPaused) {
        Resume();
        return;
    }
    // Without this the old stream's id would be overwritten below, and that stream could no longer
    // be stopped.
    if (_isPlaying) Stop();
    // A volume of 0.5 under a listener at 0.4 starts the stream at 0.2.
    const float volume = _volume * AudioListener::volume();
    _streamID = _pool.Play(_fileID, volume, volume, _priority, _loop ? kLoopForever : kPlayOnce, 1.0f);
    if (_streamID >= 0) {
        _isPlaying = true;
        _isPaused = false;
    }
}

void AndroidNativeAudioSource::Stop() {
    if (_streamID < 0) return;
    _pool.Stop(_streamID);
    _streamID = -1;
    _isPlaying = false;
    _isPaused = false;
    _isPausedByListener = false;
}

void AndroidNativeAudioSource::Pause() {
    if (_streamID < 0 || _isPaused) return;
    _pool.Pause(_streamID);
    _isPaused = true;
    _isPlaying = false;
    _isPausedByListener = false;
}

void AndroidNativeAudioSource::Resume() {
    if (_streamID < 0) return;
    _pool.Resume(_streamID);
    _isPaused = false;
    _isPlaying = true;
    _isPausedByListener = false;
}

void AndroidNativeAudioSource::Update() {
    if (!_ignoreListenerVolume && _isPlaying && _streamID >= 0) {
        const float global = AudioListener::volume();
        // The pool is called only when the listener's volume differs from the last one sent. The
        // first pass with a playing stream has no earlier value and so sends it.
        if (!_prevGlobalVolume || !engine::Mathf::Approximately(global, *_prevGlobalVolume)) {
            _pool.SetVolume(_streamID, _volume * global, _volume * global);
            _prevGlobalVolume = global;
        }
    }
    if (_ignoreListenerPause) return;
    const bool listenerPause = AudioListener::pause();
    if (listenerPause && _isPlaying && _streamID >= 0 && !_isPaused) {
        Pause();
        // Set after the call, because Pause clears this flag. In the other order the stream would
        // not resume when the listener's pause is lifted.
        _isPausedByListener = true;
    } else if (!listenerPause && _isPausedByListener) {
        Resume();
    }
}

void AndroidNativeAudioSource::Dispose() {
    if (_fileID < 0) return;
    _pool.Unload(_fileID);
    // A second Dispose then returns at the check above, so the file is unloaded once.
    _fileID = -1;
}

}  // namespace DravEngine::Sound
