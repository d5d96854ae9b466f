#pragma once
// Shared by the files of the VISA session layer.
#include <cstddef>
#include <string>

#include "link/visa/visa_api.h"

// The resource the connection dialog chose: entry 0 when nothing was picked, otherwise
// the picked entry of the USB or the serial table; while a scan asks a resource who it is,
// that resource.
std::string ChosenResource();

// While it lives, ChosenResource() is name: a scan's identity query that fails is
// recovered on the meter being asked, not on the one listed first.
class ProbedResource {
public:
    explicit ProbedResource(const std::string& name);
    ~ProbedResource();
    ProbedResource(const ProbedResource&) = delete;
    ProbedResource& operator=(const ProbedResource&) = delete;
};

// Opens the chosen resource from DefaultRm into InstrSession (closing the session it
// replaces); returns the status.
ViStatus OpenChosen(ViUInt32 openTimeoutMs);

// The query's two halves on InstrSession, without recovery: the class 3 discard and the
// write; the read of the reply, past the acknowledgements a class 3 meter sends to written
// commands (a query, "?", never has "OK" for its reply). The status of the step.
ViStatus WriteQuery(const std::string& command);
ViStatus ReadQueryReply(const std::string& command, char* buf, std::size_t size, ViUInt32* count);

// VisaReconnect without the check of the meter: the open attempts with their retries.
void ReopenChosen();

// The check that a serial port reopened after it was lost still leads to the meter of the
// connect (visa_same_meter.cpp). CheckSameMeter runs on a reopened session, with the
// lock held: the meter is asked for its identity once; another answer closes the session
// for good (OtherDeviceOnPort), with a notice for the user, no answer closes it for now.
void CheckSameMeter();
bool OtherDeviceOnPort();
// Shows the notice once, if one is waiting; called with the lock released.
void ShowSameMeterNotice();
void ResetSameMeterCheck();

// Asks a serial session to append the termination character to each write; a USB session
// does not know the attribute and the refusal is ignored.
void SetEndOut();
