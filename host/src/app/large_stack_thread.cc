/*
 * Runs a callable on a joined pthread whose stack size is set through thread attributes.
 */
#include "app/large_stack_thread.h"

#include <pthread.h>

namespace zorvane::app {
namespace {

void* RunWork(void* work) {
  (*static_cast<const std::function<void()>*>(work))();
  return nullptr;
}

}  // namespace

int RunOnLargeStackThread(const char* name, std::size_t stack_bytes, const std::function<void()>& work) {
  pthread_attr_t attributes;
  if (int error = pthread_attr_init(&attributes)) return error;
  int error = pthread_attr_setstacksize(&attributes, stack_bytes);
  pthread_t thread;
  // pthread_create takes a plain void*; RunWork only calls the function through a const pointer.
  if (!error) error = pthread_create(&thread, &attributes, &RunWork, const_cast<std::function<void()>*>(&work));
  pthread_attr_destroy(&attributes);
  if (error) return error;
  // Naming is best effort; its result does not affect the returned value.
  pthread_setname_np(thread, name);
  return pthread_join(thread, nullptr);
}

}  // namespace zorvane::app
