// How handlers deal with failures.
//
// Handlers that run step by step skip a failing step and go on with the next
// one: each such step runs through ResumeNext, which shows the user nothing
// and hands the skipped failure's message to the skipped-step hook. Every
// other handler that the toolkit calls runs through ReportFailures, which
// shows the failure's message and lets the program go on. Neither catches
// ProgramEnd.
#pragma once

#include <exception>
#include <functional>
#include <string>

namespace platform {

// The message that a failure shows the user.
std::string MessageOf(const std::exception& failure);

// Hands the message of a skipped step to the hook, if one is set.
void ReportSkippedStep(const std::string& message);

// Receives the message of every step that ResumeNext skips; none by default.
void SetSkippedStepHook(std::function<void(const std::string&)> hook);

template <class Step>
void ResumeNext(Step&& step) {
  try {
    step();
  } catch (const std::exception& failure) {
    ReportSkippedStep(MessageOf(failure));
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
  } catch (const std::exception& failure) {
    ReportFailure(MessageOf(failure));
  }
}

}  // namespace platform
