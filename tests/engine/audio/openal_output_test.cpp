// The OpenAL output follows the sources' logical state: on the silent "null" device, through the wave
// writer into a file, and with no device at all.
#include <gtest/gtest.h>

#include <AL/al.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/synth.h"
#include "engine/input/sdl_input.h"
#include "platform/audio.h"
#include "support/files.h"
#include "support/log_capture.h"
#include "support/test_engine.h"

namespace airtime {
namespace {

// Plays sources through the engine, then asks OpenAL itself what the device was told, so the
// game's logical state and the device's state are compared from outside. The null-driver fixture
// serves the tests that need a device in this process. The missing-device and wave-file cases
// start this same program again with other OpenAL settings, and the parent judges the child by its
// exit status, its log and the samples it wrote. An environment variable marks such a child: the
// child tests skip without it and the parent tests skip with it.
ALint stateOf(unsigned source) {
  ALint state = 0;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state;
}

// An engine with its sound output on. OpenAL Soft reads its driver settings once per process, so every
// test that opens a device in this process asks for the same (null) driver.
class AudioOutput : public EngineTest {
 protected:
  // Builds its own engine, with the last option asking for sound output, so the test components
  // have to be registered on this one too. The driver variable must be set before the engine opens
  // the device, and the final 1 overwrites a value inherited from the shell.
  void SetUp() override {
    setenv("ALSOFT_DRIVERS", "null", 1);
    engine_ = std::make_unique<Engine>(EngineOptions{assets_.path(), data_.path() / "settings.json", true});
    registerTestComponents(engine_->registry());
    ASSERT_TRUE(engine().audio().hasDevice());
  }
  AudioClip& clip(const char* name) {
    // The cast is to a reference, so an asset of another type throws std::bad_cast and fails the
    // test at once instead of handing on a null clip.
    return dynamic_cast<AudioClip&>(
        engine().assets().assetAt(std::string("sounds/") + name + ".synth", typeid(AudioClip)));
  }
  AudioSource& speaker(const char* clipName, bool loop) {
    auto& s = world().createNode("Speaker").addComponent<AudioSource>();
    s.clip = &clip(clipName);
    s.loop = loop;
    return s;
  }
  // Gives 0 while the source has no OpenAL source, as when it is disabled. Ask again after such a
  // change rather than keeping the old name.
  unsigned al(const AudioSource& s) { return engine().audio().alSourceOf(s); }
};

TEST_F(AudioOutput, MirrorsPlayAndStop) {
  AudioSource& s = speaker("engine", true);
  // The OpenAL source exists as soon as the component does, before a frame has run or play() was
  // called.
  ASSERT_NE(al(s), 0u);
  runFrames(1);
  EXPECT_NE(stateOf(al(s)), AL_PLAYING);
  s.play();
  runFrames(1);
  EXPECT_EQ(stateOf(al(s)), AL_PLAYING);
  s.stop();
  runFrames(1);
  EXPECT_EQ(stateOf(al(s)), AL_STOPPED);
}

TEST_F(AudioOutput, MirrorsPitchGainLoopAndPosition) {
  AudioSource& s = speaker("screech", true);
  s.pitch = 1.5f;
  s.volume = 0.25f;
  s.node().setPosition({1.0f, 2.0f, 3.0f});
  s.play();
  // One frame carries the values set above to the device.
  runFrames(1);
  ALfloat pitch = 0, gain = 0, p[3] = {};
  ALint looping = 0, buffer = 0;
  alGetSourcef(al(s), AL_PITCH, &pitch);
  alGetSourcef(al(s), AL_GAIN, &gain);
  alGetSourcei(al(s), AL_LOOPING, &looping);
  alGetSourcei(al(s), AL_BUFFER, &buffer);
  alGetSourcefv(al(s), AL_POSITION, p);
  EXPECT_FLOAT_EQ(pitch, 1.5f);
  EXPECT_FLOAT_EQ(gain, 0.25f);
  EXPECT_EQ(looping, AL_TRUE);
  EXPECT_NE(buffer, 0);
  EXPECT_FLOAT_EQ(p[0], 1.0f);
  EXPECT_FLOAT_EQ(p[1], 2.0f);
  EXPECT_FLOAT_EQ(p[2], -3.0f);  // OpenAL looks down -z
  ALint size = 0;
  alGetBufferi(static_cast<ALuint>(buffer), AL_SIZE, &size);
  EXPECT_EQ(size, 44100 * 2);  // one second of 16-bit mono
}

TEST_F(AudioOutput, ListenerSitsAtTheMainCamera) {
  // A bare node of this name is enough to place the listener; no Camera component is added.
  world().createNode("Main Camera").setPosition({4.0f, 5.0f, 6.0f});
  runFrames(1);
  ALfloat p[3] = {};
  alGetListenerfv(AL_POSITION, p);
  EXPECT_FLOAT_EQ(p[0], 4.0f);
  EXPECT_FLOAT_EQ(p[1], 5.0f);
  EXPECT_FLOAT_EQ(p[2], -6.0f);
}

TEST_F(AudioOutput, ListenerFacesWhereTheCameraLooks) {
  world().createNode("Main Camera").setEulerAngles({0.0f, 90.0f, 0.0f});  // turned to face +x
  runFrames(1);
  // AL_ORIENTATION is two vectors in a row: o[0] to o[2] point forward and o[3] to o[5] point up,
  // so o[4] is the y of up.
  ALfloat o[6] = {};
  alGetListenerfv(AL_ORIENTATION, o);
  EXPECT_NEAR(o[0], 1.0f, 1e-4f);
  EXPECT_NEAR(o[1], 0.0f, 1e-4f);
  EXPECT_NEAR(o[2], 0.0f, 1e-4f);
  EXPECT_NEAR(o[4], 1.0f, 1e-4f);  // up stays up
}

TEST_F(AudioOutput, VelocityFromTheNodeScaledByDopplerLevel) {
  AudioSource& s = speaker("engine", true);
  s.dopplerLevel = 0.5f;
  s.play();
  // This frame records the source at the origin, giving the first move a position to be measured
  // from. Each later frame moves it by the same 0.5 m, so the velocity is steady when it is read.
  runFrames(1);
  for (int i = 1; i <= 3; ++i) {
    s.node().setPosition({0.0f, 0.0f, 0.5f * static_cast<float>(i)});  // 0.5 m a 1/60 s frame: 30 m/s
    runFrames(1);
  }
  ALfloat v[3] = {};
  alGetSourcefv(al(s), AL_VELOCITY, v);
  EXPECT_NEAR(v[0], 0.0f, 1e-3f);
  EXPECT_NEAR(v[2], -15.0f, 0.05f);  // 30 m/s along +z, halved, in OpenAL's axes
}

TEST_F(AudioOutput, OneShotClipStopsWhenItsLogicalPlayEnds) {
  AudioSource& s = speaker("tyre_pop", false);  // 0.25 s
  s.play();
  runFrames(1);
  EXPECT_EQ(stateOf(al(s)), AL_PLAYING);
  // With the frame above this makes 21 frames, 0.35 s of game time against a clip of 0.25 s.
  runFrames(20);  // logically over after 15 frames
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(stateOf(al(s)), AL_STOPPED);
}

TEST_F(AudioOutput, PlayOneShotUsesASpareSourceAndLeavesTheLogicalStateAlone) {
  AudioSource& s = speaker("engine", true);
  s.playOneShot(clip("crash"), 0.5f);
  // No frame runs between playOneShot and these checks, so the spare source has to start inside
  // the call itself.
  EXPECT_FALSE(s.isPlaying());
  int playing = 0;
  for (unsigned o : engine().audio().oneShotSources()) {
    if (stateOf(o) != AL_PLAYING) continue;
    ++playing;
    ALfloat gain = 0;
    alGetSourcef(o, AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, 0.5f);
  }
  EXPECT_EQ(playing, 1);
  // AL_INITIAL is the state of an OpenAL source that has not been played, which shows that the
  // speaker's own source was left out of it. A source that was played and then stopped would read
  // AL_STOPPED.
  EXPECT_EQ(stateOf(al(s)), AL_INITIAL);
}

TEST_F(AudioOutput, PauseHoldsTheDeviceAndResumeCarriesOn) {
  AudioSource& s = speaker("engine", true);
  s.play();
  runFrames(1);
  engine().setPaused(true);
  // Read without running a frame: setPaused acts on the device directly. The three frames that
  // follow show that the per-frame update does not start the source again while the pause lasts.
  EXPECT_EQ(stateOf(al(s)), AL_PAUSED);
  runFrames(3);
  EXPECT_EQ(stateOf(al(s)), AL_PAUSED);
  engine().setPaused(false);
  EXPECT_EQ(stateOf(al(s)), AL_PLAYING);
}

TEST_F(AudioOutput, MinimisedOrHiddenWindowPausesTheDeviceUntilItIsShownAgain) {
  // Wired as the game window wires it.
  SdlInput input(engine().input(), engine().time(),
                 readInputMap(std::string(AIRTIME_ASSET_DIR) + "/input_map.json"));
  // Window events left in SDL's queue by earlier work would be read in the first frame and could
  // switch the pause before the steps begin.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  engine().input().setSource(&input);
  input.setVisibilityObserver([this](bool visible) { engine().setPaused(!visible); });
  AudioSource& s = speaker("engine", true);
  s.play();
  runFrames(1);
  // SDL_PushEvent copies the event into its queue, so the local one may go out of scope. It takes
  // effect when the next frame polls the input source.
  auto windowEvent = [](SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    SDL_PushEvent(&e);
  };
  // Pausing and resuming events alternate, so each of the first four has to change the state.
  // Focus loss comes last, while the sound is playing, to show that a window merely out of focus
  // keeps its sound.
  struct {
    SDL_WindowEventID event;
    bool paused;
  } steps[] = {{SDL_WINDOWEVENT_MINIMIZED, true}, {SDL_WINDOWEVENT_RESTORED, false},
               {SDL_WINDOWEVENT_HIDDEN, true},    {SDL_WINDOWEVENT_SHOWN, false},
               {SDL_WINDOWEVENT_FOCUS_LOST, false}};
  for (const auto& step : steps) {
    windowEvent(step.event);
    runFrames(1);
    EXPECT_EQ(engine().audio().paused(), step.paused) << static_cast<int>(step.event);
    EXPECT_EQ(stateOf(al(s)), step.paused ? AL_PAUSED : AL_PLAYING) << static_cast<int>(step.event);
  }
  // The input object is a local and is destroyed before the fixture's engine, so the engine has to
  // let go of its pointer first.
  engine().input().setSource(nullptr);
}

TEST_F(AudioOutput, FrozenGameTimeHoldsPlayingSources) {
  AudioSource& s = speaker("engine", true);
  s.play();
  runFrames(1);
  world().time().setTimeScale(0.0f);
  runFrames(2);
  // The source still counts as playing, although its device source is paused. That is what lets it
  // carry on when time moves again, with no second play().
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(stateOf(al(s)), AL_PAUSED);
  world().time().setTimeScale(1.0f);
  runFrames(1);
  EXPECT_EQ(stateOf(al(s)), AL_PLAYING);
}

TEST_F(AudioOutput, DisabledSourceLeavesTheDevice) {
  AudioSource& s = speaker("engine", true);
  // The name is kept from before the disabling, because al(s) gives 0 afterwards and could not
  // show that OpenAL has really deleted the source.
  unsigned name = al(s);
  ASSERT_TRUE(alIsSource(name));
  s.setEnabled(false);
  EXPECT_EQ(al(s), 0u);
  EXPECT_FALSE(alIsSource(name));
  s.setEnabled(true);
  EXPECT_NE(al(s), 0u);
}

// Uses the engine as EngineTest sets it up, without sound output.
class NoAudioOutput : public EngineTest {};

TEST_F(NoAudioOutput, HeadlessEngineHasNoDeviceAndSourcesStillRun) {
  // 4410 samples at 44100 Hz are 0.1 s, or 6 frames: still playing after 3 and over after 7. The
  // pause and resume in between have no frame between them and so cost no game time.
  AudioClip tone("tone", std::vector<float>(4410, 0.5f), 44100);
  auto& s = world().createNode("Speaker").addComponent<AudioSource>();
  s.clip = &tone;
  EXPECT_FALSE(engine().audio().hasDevice());
  EXPECT_EQ(engine().audio().alSourceOf(s), 0u);
  s.play();
  s.playOneShot(tone);
  engine().setPaused(true);
  engine().setPaused(false);
  runFrames(3);
  EXPECT_TRUE(s.isPlaying());
  runFrames(4);
  EXPECT_FALSE(s.isPlaying());
}

// --- No device where one was asked for, in a child process with a driver that does not exist ---

constexpr const char* kNoDeviceChildEnv = "AIRTIME_TEST_NO_DEVICE";

TEST(NoDeviceChild, SoundIsSilentAndSaidOnce) {
  if (!std::getenv(kNoDeviceChildEnv)) GTEST_SKIP() << "runs as the child of AudioNoDevice.EngineRunsSilently";
  TempDir assets;
  TempDir data;
  // The asset folder holds nothing but this empty scene list, so the .synth clip asked for below
  // does not come from a file in it.
  std::ofstream(assets.path() / "build.json") << R"({"scenes": []})";
  // Has to exist before the engine, or a line logged while the device is being opened would be
  // missed.
  LogCapture logged;
  Engine engine(EngineOptions{assets.path(), data.path() / "settings.json", true});
  EXPECT_FALSE(engine.audio().hasDevice());
  auto& clip = dynamic_cast<AudioClip&>(engine.assets().assetAt("sounds/freewheel_click.synth", typeid(AudioClip)));
  auto& s = engine.world().createNode("Wheel").addComponent<AudioSource>();
  s.clip = &clip;
  s.play();
  s.playOneShot(clip);
  engine.setPaused(true);
  engine.setPaused(false);
  // One frame is 0.017 s, inside the 0.03 s clip; the three after it bring the total to 0.067 s.
  engine.runFrame(1.0 / 60.0);
  EXPECT_TRUE(s.isPlaying());
  for (int i = 0; i < 3; ++i) engine.runFrame(1.0 / 60.0);  // the 0.03 s clip is over
  EXPECT_FALSE(s.isPlaying());
  // Compares the whole list, so a second notice from play, the one-shot or the pause would fail
  // here, as would any other info line.
  EXPECT_EQ(logged.messages(LogLevel::Info), std::vector<std::string>{"audio: no output device; sound is silent"});
}

TEST(AudioNoDevice, EngineRunsSilently) {
  if (std::getenv(kNoDeviceChildEnv)) GTEST_SKIP();
  TempDir dir;
  // On Linux this link names the running program, so the child is this same test binary wherever
  // it was built.
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  // The child inherits this process's environment, where the AudioOutput fixture may have left
  // ALSOFT_DRIVERS at null; setting it here replaces that. Dropping ALSOFT_CONF keeps a user's
  // configuration file out of the result.
  std::string command = "env -u ALSOFT_CONF ALSOFT_DRIVERS=no_such_driver " + std::string(kNoDeviceChildEnv) +
                        "=1 '" + self + "' --gtest_filter=NoDeviceChild.* > '" + (dir.path() / "child.log").string() +
                        "' 2>&1";
  // Waits for the child to end, so its log is complete when it is read.
  int status = std::system(command.c_str());
  std::ifstream log(dir.path() / "child.log");
  std::string childOutput((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_EQ(status, 0) << childOutput;
  // A skipped test, or a filter that matches nothing, also exits with 0. The OK line proves that
  // the child test really ran.
  EXPECT_NE(childOutput.find("[       OK ] NoDeviceChild.SoundIsSilentAndSaidOnce"), std::string::npos) << childOutput;
}

// Where ALSA cannot open its device, neither OpenAL Soft nor ALSA prints a line of its own: the game's one line
// says it.
TEST(AudioNoDevice, TheAudioLibrariesLeaveTheSayingToTheGame) {
  if (std::getenv(kNoDeviceChildEnv)) GTEST_SKIP();
  TempDir dir;
  std::filesystem::path conf = dir.path() / "alsoft.conf";
  // Names a real driver with a device that does not exist, so the failure comes when ALSA opens
  // the device and not when the driver is chosen.
  std::ofstream(conf) << "[general]\ndrivers = alsa\n\n[alsa]\ndevice = airtime_no_such_device\n";
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  // ALSOFT_DRIVERS would override the drivers line of the configuration file, and a log level from
  // the environment could make OpenAL Soft print more, so both are removed.
  std::string command = "env -u ALSOFT_DRIVERS -u ALSOFT_LOGLEVEL ALSOFT_CONF='" + conf.string() + "' " +
                        kNoDeviceChildEnv + "=1 '" + self + "' --gtest_filter=NoDeviceChild.* > '" +
                        (dir.path() / "child.log").string() + "' 2>&1";
  int status = std::system(command.c_str());
  std::ifstream log(dir.path() / "child.log");
  std::string childOutput((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_EQ(status, 0) << childOutput;
  EXPECT_NE(childOutput.find("[       OK ] NoDeviceChild.SoundIsSilentAndSaidOnce"), std::string::npos) << childOutput;
  // These are the prefixes ALSA and OpenAL Soft put on their own messages. The child's error
  // stream goes into the same log, so lines printed there are found too.
  EXPECT_EQ(childOutput.find("ALSA lib"), std::string::npos) << childOutput;
  EXPECT_EQ(childOutput.find("AL lib"), std::string::npos) << childOutput;
  std::string ours = "[info] audio: no output device; sound is silent";
  // The second search starts one character after the first match, so it finds only a repeat.
  std::size_t first = childOutput.find(ours);
  EXPECT_NE(first, std::string::npos) << childOutput;
  EXPECT_EQ(childOutput.find(ours, first + 1), std::string::npos) << "said once";
}

// --- The wave writer, in a child process of this test program (driver settings are read once a process) ---

constexpr const char* kWaveChildEnv = "AIRTIME_TEST_WAVE_OUT";

// Samples of a WAV file as floats in [-1, 1], all channels interleaved. Reads 16-bit PCM and 32-bit float,
// plain or extensible.
std::vector<float> readWav(const std::filesystem::path& file) {
  // Gives an empty list when the file is not a RIFF/WAVE file, has no data chunk or holds a sample
  // format not handled below.
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // WAV numbers are little-endian. Going through unsigned char stops a byte of 0x80 or more from
  // being sign-extended and spoiling the upper bits.
  auto u16 = [&](std::size_t at) { return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                                                     static_cast<unsigned char>(bytes[at + 1]) << 8); };
  auto u32 = [&](std::size_t at) { return static_cast<std::uint32_t>(u16(at)) | static_cast<std::uint32_t>(u16(at + 2)) << 16; };
  std::vector<float> out;
  if (bytes.size() < 12 || std::string(bytes.data(), 4) != "RIFF" || std::string(bytes.data() + 8, 4) != "WAVE")
    return out;
  int format = 0, bits = 0;
  // Walks the chunks after the 12-byte file header. Each starts with a four-letter id and a
  // four-byte size, and unknown ones are stepped over. The format chunk has to come before the
  // data, since the samples are decoded with what it said.
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    std::string id(bytes.data() + at, 4);
    std::size_t size = u32(at + 4);
    std::size_t body = at + 8;
    if (id == "fmt ") {
      format = u16(body);
      bits = u16(body + 14);
      if (format == 0xFFFE) format = u16(body + 24);  // the sub-format's first two bytes
    } else if (id == "data") {
      // The writer may leave the size unset if it was not closed cleanly: then read to the end.
      std::size_t end = size == 0 || body + size > bytes.size() ? bytes.size() : body + size;
      // Dividing by 32768 maps -32768 to -1 and 32767 to just under 1. The loop conditions drop an
      // incomplete sample at the end.
      if (format == 1 && bits == 16)
        for (std::size_t i = body; i + 2 <= end; i += 2) out.push_back(static_cast<std::int16_t>(u16(i)) / 32768.0f);
      else if (format == 3 && bits == 32)
        for (std::size_t i = body; i + 4 <= end; i += 4) {
          std::uint32_t w = u32(i);
          float f;
          // Copies the bits as they are; a cast would convert the integer's value instead.
          std::memcpy(&f, &w, sizeof f);
          out.push_back(f);
        }
      else if (format == 1 && bits == 8)
        for (std::size_t i = body; i < end; ++i) out.push_back((static_cast<unsigned char>(bytes[i]) - 128) / 128.0f);
      return out;
    }
    // Chunks are padded to an even length and the size leaves out the pad byte: a chunk of 5 bytes
    // is followed by the next one 6 bytes on.
    at = body + size + (size & 1);
  }
  return out;
}

// Runs only when the parent test started this program for it.
TEST(WaveWriterChild, PlaysAClipIntoTheFileNamedByTheConfig) {
  // Only the presence of the variable matters here. The output path reaches OpenAL Soft through
  // the configuration file the parent wrote.
  const char* out = std::getenv(kWaveChildEnv);
  if (!out) GTEST_SKIP() << "runs as the child of AudioWaveWriter.PlayedClipReachesTheFile";
  TempDir assets;
  TempDir data;
  {
    // The inner block ends the engine's life before the temporary folders are removed.
    std::ofstream(assets.path() / "build.json") << R"({"scenes": []})";
    Engine engine(EngineOptions{assets.path(), data.path() / "settings.json", true});
    ASSERT_TRUE(engine.audio().hasDevice());
    auto& clip = dynamic_cast<AudioClip&>(engine.assets().assetAt("sounds/engine.synth", typeid(AudioClip)));
    auto& s = engine.world().createNode("Car").addComponent<AudioSource>();
    s.clip = &clip;
    s.loop = true;
    s.play();
    for (int i = 0; i < 30; ++i) {  // half a second, in real time: the writer mixes at the device's pace
      engine.runFrame(1.0 / 60.0);
      // Without the sleep the 30 frames would be over almost at once and the writer would have had
      // no time to mix half a second of sound.
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
  }  // the device closes here and the file is finished
}

TEST(AudioWaveWriter, PlayedClipReachesTheFile) {
  // Keeps a process already marked as the child from starting another one.
  if (std::getenv(kWaveChildEnv)) GTEST_SKIP();
  TempDir dir;
  std::filesystem::path wav = dir.path() / "out.wav";
  std::filesystem::path conf = dir.path() / "alsoft.conf";
  std::ofstream(conf) << "[general]\ndrivers = wave\n\n[wave]\nfile = " << wav.string() << "\n";
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  // ALSOFT_DRIVERS is removed because it would win over the wave driver named in the configuration
  // file.
  std::string command = "env -u ALSOFT_DRIVERS ALSOFT_CONF='" + conf.string() + "' " + kWaveChildEnv + "='" +
                        wav.string() + "' '" + self +
                        "' --gtest_filter=WaveWriterChild.* > '" +
                        (dir.path() / "child.log").string() + "' 2>&1";
  int status = std::system(command.c_str());
  std::ifstream log(dir.path() / "child.log");
  std::string childOutput((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  ASSERT_EQ(status, 0) << childOutput;
  ASSERT_NE(childOutput.find("[       OK ] WaveWriterChild."), std::string::npos) << childOutput;
  ASSERT_TRUE(std::filesystem::exists(wav)) << childOutput;
  std::vector<float> samples = readWav(wav);
  // readWav counts the samples of all channels together. The limit is far below what half a second
  // yields, leaving room for a device that starts late.
  ASSERT_GT(samples.size(), 4410u) << "bytes in file: " << std::filesystem::file_size(wav);
  // A file of pure silence would pass the length check, so the loudest sample has to show that the
  // clip itself was mixed in.
  float peak = 0.0f;
  for (float v : samples) peak = std::max(peak, std::fabs(v));
  EXPECT_GT(peak, 0.05f);
}

}  // namespace
}  // namespace airtime
