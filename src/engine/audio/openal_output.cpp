/*
 * Mirrors the game's sound sources into OpenAL. The constructor opens the device and registers as
 * the watcher, after which enable and disable calls add and remove one OpenAL source per component
 * in voices_. Once a frame render() places the listener, then sync() brings each voice in line
 * with its component. One-shots bypass the voices and play on a fixed pool, while both paths share
 * the converted samples in buffers_. With a null context_ the playback methods return early.
 */
#include "engine/audio/openal_output.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/quiet_audio_libraries.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/world.h"

namespace airtime {
namespace {

constexpr int kOneShotSources = 16;
// Floor for the pitch sent to the device, so a source at pitch 0 plays at 0.01.
constexpr float kMinPitch = 0.01f;

ALCdevice* asDevice(void* d) { return static_cast<ALCdevice*>(d); }
ALCcontext* asContext(void* c) { return static_cast<ALCcontext*>(c); }

// The game's axes are left-handed (z forward); OpenAL's are right-handed (-z forward).
void toAl(Vector3 v, ALfloat out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

ALint stateOf(ALuint source) {
  ALint state = AL_INITIAL;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state;
}

}  // namespace

OpenAlOutput::OpenAlOutput(World& world, bool openDevice) : world_(world) {
  if (openDevice) {
    quietAudioLibraries();
    device_ = alcOpenDevice(nullptr);
  }
  if (device_) {
    context_ = alcCreateContext(asDevice(device_), nullptr);
    // A failure here undoes both steps and leaves both pointers null, so a half-opened device ends
    // up the same as none.
    if (!context_ || !alcMakeContextCurrent(asContext(context_))) {
      if (context_) alcDestroyContext(asContext(context_));
      context_ = nullptr;
      alcCloseDevice(asDevice(device_));
      device_ = nullptr;
    }
  }
  if (!context_) {
    if (openDevice) log::info("audio: no output device; sound is silent");
  } else {
    oneShots_.resize(kOneShotSources);
    alGenSources(kOneShotSources, oneShots_.data());
  }
  setAudioWatcher(this);
  // Sources already live before the output existed.
  for (AudioSource* s : world_.liveComponents<AudioSource>()) sourceEnabled(*s);
}

OpenAlOutput::~OpenAlOutput() {
  // Another output may have registered since, and its registration must survive this one's end.
  if (audioWatcher() == this) setAudioWatcher(nullptr);
  if (!context_) return;
  for (auto& [source, voice] : voices_) {
    alSourceStop(voice.al);
    alDeleteSources(1, &voice.al);
  }
  if (!oneShots_.empty()) {
    alSourceStopv(static_cast<ALsizei>(oneShots_.size()), oneShots_.data());
    alDeleteSources(static_cast<ALsizei>(oneShots_.size()), oneShots_.data());
  }
  // Buffers go after the sources, because OpenAL refuses to delete a buffer that a source still
  // uses.
  for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer.al);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(asContext(context_));
  alcCloseDevice(asDevice(device_));
}

unsigned OpenAlOutput::alSourceOf(const AudioSource& source) const {
  auto it = voices_.find(const_cast<AudioSource*>(&source));
  return it == voices_.end() ? 0u : it->second.al;
}

void OpenAlOutput::sourceEnabled(AudioSource& source) {
  if (!context_ || voices_.contains(&source)) return;
  Voice v;
  alGenSources(1, &v.al);
  voices_.emplace(&source, v);
}

// The map holds raw pointers that render() dereferences, so a component has to be reported here
// before it is destroyed. A source without a voice is ignored.
void OpenAlOutput::sourceDisabled(AudioSource& source) {
  auto it = voices_.find(&source);
  if (it == voices_.end()) return;
  alSourceStop(it->second.al);
  alDeleteSources(1, &it->second.al);
  voices_.erase(it);
}

// Returns the clip's buffer, converting its samples on first use. The cache is keyed by address,
// so the clip's life flag decides whether an entry still belongs to the same clip.
unsigned OpenAlOutput::bufferFor(const AudioClip& clip) {
  auto it = buffers_.find(&clip);
  if (it != buffers_.end() && it->second.alive && *it->second.alive) return it->second.al;
  if (it != buffers_.end()) {  // a clip that has gone, whose address came round again
    alDeleteBuffers(1, &it->second.al);
    buffers_.erase(it);
  }
  Buffer b;
  b.alive = clip.lifeFlag();
  alGenBuffers(1, &b.al);
  std::vector<ALshort> pcm(clip.samples().size());
  std::transform(clip.samples().begin(), clip.samples().end(), pcm.begin(), [](float s) {
    // Clamping comes first because a sample of 1.5 would scale to about 49150, beyond the 16-bit
    // limit of 32767.
    return static_cast<ALshort>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
  });
  alBufferData(b.al, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(ALshort)),
               clip.sampleRate());
  buffers_.emplace(&clip, b);
  return b.al;
}

void OpenAlOutput::sync(AudioSource& source, Voice& voice, float dt) {
  const AudioClip* clip = source.clip.get();
  if (clip != voice.clip) {
    // OpenAL rejects a buffer change on a playing or paused source, hence the stop first.
    alSourceStop(voice.al);
    alSourcei(voice.al, AL_BUFFER, clip && !clip->samples().empty() ? static_cast<ALint>(bufferFor(*clip)) : 0);
    voice.clip = clip;
  }
  alSourcef(voice.al, AL_PITCH, std::max(std::fabs(source.pitch), kMinPitch));
  alSourcef(voice.al, AL_GAIN, std::max(source.volume, 0.0f));
  alSourcei(voice.al, AL_LOOPING, source.loop ? AL_TRUE : AL_FALSE);

  Vector3 position = source.node().position();
  ALfloat p[3];
  toAl(position, p);
  alSourcefv(voice.al, AL_POSITION, p);
  // Per-source Doppler: OpenAL has one global factor, so the source's level scales its velocity.
  Vector3 velocity{};
  // Moving 1 m in 0.02 s gives 50 m/s, which a dopplerLevel of 0.5 halves to 25. The first sync
  // has no earlier position, so the velocity stays zero instead of jumping from the origin.
  if (voice.hasPosition && dt > 0.0f) velocity = (position - voice.lastPosition) * (source.dopplerLevel / dt);
  ALfloat v[3];
  toAl(velocity, v);
  alSourcefv(voice.al, AL_VELOCITY, v);
  voice.lastPosition = position;
  voice.hasPosition = true;

  ALint state = stateOf(voice.al);
  bool devicePlaying = state == AL_PLAYING;
  // A one-shot clip whose time runs backwards, say from 0.8 s to 0.02 s, was played again between
  // two syncs. Loops are left out because wrapping lowers their time as well.
  bool restarted = source.isPlaying() && !source.loop && source.time() + 1e-4f < voice.lastTime;
  bool frozen = world_.time().timeScale() <= 0.0f;  // logical time holds, so the device holds too
  if (frozen && source.isPlaying()) {
    if (devicePlaying) alSourcePause(voice.al);
  } else if (source.isPlaying() && voice.clip && state == AL_PAUSED && !restarted) {
    alSourcePlay(voice.al);
  } else if (source.isPlaying() && voice.clip && (!devicePlaying || restarted)) {
    alSourceStop(voice.al);
    // Starts the device at the component's own position, so a voice created midway through a clip
    // joins it there. A paused voice takes the branch above and resumes where the device held it.
    alSourcef(voice.al, AL_SEC_OFFSET, source.time());
    alSourcePlay(voice.al);
  } else if (!source.isPlaying() && state != AL_STOPPED && state != AL_INITIAL) {
    alSourceStop(voice.al);
  }
  voice.lastTime = source.time();
}

// Without a camera node the listener keeps its last placement.
void OpenAlOutput::placeListener(float dt) {
  Node* camera = world_.findByName("Main Camera");
  if (!camera) return;
  Vector3 position = camera->position();
  ALfloat p[3], v[3], orientation[6];
  toAl(position, p);
  Vector3 velocity{};
  if (listenerHasPosition_ && dt > 0.0f) velocity = (position - listenerLast_) * (1.0f / dt);
  toAl(velocity, v);
  // OpenAL takes the orientation as six floats, the forward vector followed by the up vector.
  toAl(camera->forward(), orientation);
  toAl(camera->up(), orientation + 3);
  alListenerfv(AL_POSITION, p);
  alListenerfv(AL_VELOCITY, v);
  alListenerfv(AL_ORIENTATION, orientation);
  listenerLast_ = position;
  listenerHasPosition_ = true;
}

void OpenAlOutput::render() {
  // Syncing while paused would undo the pause, since sync() resumes a paused voice whose component
  // is still playing.
  if (!context_ || paused_) return;
  float dt = world_.time().deltaTime();
  placeListener(dt);
  for (auto& [source, voice] : voices_) sync(*source, voice, dt);
}

void OpenAlOutput::oneShot(AudioSource& source, const AudioClip& clip, float volumeScale) {
  if (!context_ || paused_ || clip.samples().empty()) return;
  auto spare = std::find_if(oneShots_.begin(), oneShots_.end(), [](ALuint s) {
    ALint state = stateOf(s);
    // A paused one-shot counts as busy, because setPaused() will resume it later.
    return state != AL_PLAYING && state != AL_PAUSED;
  });
  if (spare == oneShots_.end()) return;  // all busy: this one is dropped
  ALuint s = *spare;
  alSourcei(s, AL_BUFFER, static_cast<ALint>(bufferFor(clip)));
  alSourcei(s, AL_LOOPING, AL_FALSE);
  // Pitch, gain and position are read once, so a one-shot stays where it began even if its source
  // moves on.
  alSourcef(s, AL_PITCH, std::max(std::fabs(source.pitch), kMinPitch));
  alSourcef(s, AL_GAIN, std::max(source.volume * volumeScale, 0.0f));
  ALfloat p[3];
  toAl(source.node().position(), p);
  alSourcefv(s, AL_POSITION, p);
  alSourcePlay(s);
}

void OpenAlOutput::setPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (!context_) return;
  std::vector<ALuint> all = oneShots_;
  for (auto& [source, voice] : voices_) all.push_back(voice.al);
  for (ALuint s : all) {
    // Checking the state keeps stopped sources silent: only playing ones are paused, and only
    // paused ones resume.
    ALint state = stateOf(s);
    if (paused && state == AL_PLAYING) alSourcePause(s);
    if (!paused && state == AL_PAUSED) alSourcePlay(s);
  }
}

}  // namespace airtime
