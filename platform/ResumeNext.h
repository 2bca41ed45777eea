// How handlers deal with failures.
//
// Handlers that run step by step skip a failing step and go on with the next
// one: each such step runs through ResumeNext. Every other handler that the
// toolkit calls runs through ReportFailures, which shows the failure's message
// and lets the program go on. Neither catches ProgramEnd.
#pragma once

#include <exception>
#include <functional>
#include <new>
#include <string>

namespace platform {

template <class Step>
void ResumeNext(Step&& step) {
  try {
    step();
  } catch (const std::exception&) {
    // A failing step is skipped on purpose; the handler goes on.
  }
}

// Shows the failure's own message (the default failure report) and puts the
// mouse pointer back to its default.
void ReportFailure(const std::string& message);

// Replaces the message box, for tests and the command-line exporter.
void SetFailureReportHook(std::function<void(const std::string&)> hook);

template <class Handler>
void ReportFailures(Handler&& handler) {
  try {
    handler();
  } catch (const std::bad_alloc&) {
    ReportFailure("Mémoire insuffisante pour terminer l'opération.");
  } catch (const std::exception& failure) {
    ReportFailure(failure.what());
  }
}

}  // namespace platform
