// The preference file given on the command line may name something that is no file at all.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>

#include "platform/prefs.h"

namespace fs = std::filesystem;

// A device or a socket (/dev/null, say) is no damaged preference file: it is neither moved aside nor
// replaced, and the run keeps its values in memory.
TEST(PlatformPrefs, ASocketGivenAsTheFileIsLeftAlone) {
  const fs::path dir = fs::path(testing::TempDir()) / ("platform-prefs-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "prefs";
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  ASSERT_LT(file.string().size(), sizeof addr.sun_path);
  std::strcpy(addr.sun_path, file.c_str());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0) << std::strerror(errno);

  std::ostringstream warn;
  {
    plat::PreferenceStore store(file, &warn);
    EXPECT_TRUE(store.values().empty());
    store.setInt("Language", 1);
    store.setFloat("Volume", 0.7f);
    EXPECT_EQ(store.getInt("Language"), 1);
    EXPECT_EQ(store.getFloat("Volume"), 0.7f);
  }
  ::close(sock);
  EXPECT_NE(warn.str().find("not a regular file"), std::string::npos) << warn.str();
  EXPECT_TRUE(fs::is_socket(fs::symlink_status(file))) << "still the socket, in its place";
  int beside = 0;
  for (auto& e : fs::directory_iterator(dir)) beside += e.path().filename() != "prefs";
  EXPECT_EQ(beside, 0) << "nothing set aside, no temporary file left";
  fs::remove_all(dir);
}
