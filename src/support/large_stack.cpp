/*
 * Runs a callable on a joined pthread, since the stack size is set through the thread attributes.
 * The job lives on the caller's stack and carries any exception back.
 */
#include "support/large_stack.h"

#include <pthread.h>

#include <exception>
#include <stdexcept>
#include <string>

namespace launcher::support {

namespace {

struct TStackWork {
  const std::function<void()>& Work;
  std::exception_ptr Failure;
};

// An exception must not leave a thread's start function, so it is parked in the job for the caller
// to rethrow.
void* RunWork(void* Argument) {
  auto& Job = *static_cast<TStackWork*>(Argument);
  try {
    Job.Work();
  } catch (...) {
    Job.Failure = std::current_exception();
  }
  return nullptr;
}

}  // namespace

void RunWithStack(std::size_t StackBytes, const std::function<void()>& Work) {
  TStackWork Job{Work, nullptr};
  pthread_attr_t Attributes;
  if (pthread_attr_init(&Attributes) != 0) throw std::runtime_error("Cannot start a thread");
  int Result = pthread_attr_setstacksize(&Attributes, StackBytes);
  pthread_t Thread{};
  if (Result == 0) Result = pthread_create(&Thread, &Attributes, RunWork, &Job);
  pthread_attr_destroy(&Attributes);
  if (Result != 0) {
    throw std::runtime_error("Cannot start a thread with a stack of " + std::to_string(StackBytes) +
                             " bytes");
  }
  // The join must come before Failure is read and before Job, which the thread uses, goes away.
  pthread_join(Thread, nullptr);
  if (Job.Failure) std::rethrow_exception(Job.Failure);
}

}  // namespace launcher::support
