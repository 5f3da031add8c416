// The program's own sound device path, with OpenAL Soft's wave-file backend
// standing in for the speakers: the window opens the device and the music is
// written out as it plays (in real time, so this is a short run).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/audio/WavFile.h"
#include "support/ScratchDir.h"
#include "support/XvfbRerun.h"

namespace {

TEST(WaveDevice, TheWindowPlaysTheMusicThroughTheSoundDevice) {
  if (!testsupport::HasXvfb()) GTEST_SKIP() << "no Xvfb";
  testsupport::ScratchDir dir;
  const std::string wav = dir.File("device.wav");
  dir.Write("alsoft.conf",
            "[general]\ndrivers = wave\nsample-type = int16\nchannels = stereo\n[wave]\nfile = " +
                wav + "\n");
  const std::string command = "ALSOFT_CONF=" + dir.File("alsoft.conf") + " " +
                              testsupport::XvfbRunPrefix() + TAPFORT_BINARY + " --data-dir " +
                              dir.Path() + " --frames 60 > " + dir.File("out.log") + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const engine::WavData data = engine::WavFile::Read(wav);
  EXPECT_EQ(data.channels, 2);
  ASSERT_GT(data.Frames(), 0u);
  int peak = 0;
  for (int16_t s : data.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  EXPECT_GT(peak, 300) << "the music is heard";
  EXPECT_LT(peak, 32767) << "and does not clip";
  std::ifstream log(dir.File("out.log"));
  const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.find("plays silent"), std::string::npos) << text;
}

}  // namespace
