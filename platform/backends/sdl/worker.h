#pragma once
// One background thread that runs jobs in the order they were posted: the window rasterises pictures
// and renders songs on it, so that the frame that asks for them does not wait.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace plat::sdl {

class Worker {
 public:
  Worker();
  ~Worker();  // drops the jobs not yet started and waits for the one running
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  void post(std::function<void()> job);
  void waitIdle();  // until every posted job has run

 private:
  void loop();

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<std::function<void()>> jobs_;
  bool running_ = false;  // a job is running now
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace plat::sdl
