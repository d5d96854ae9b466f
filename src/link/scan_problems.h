#pragma once
// Device nodes a scan found but could not open, with the reason, so the connection dialog
// can say why a meter the user sees plugged in is not listed or does not answer: usbtmc
// nodes are tried before the USB scan opens its meters; serial ports are those the serial
// scan noted as refused (SerialRefusals).
#include <string>
#include <vector>

struct ScanProblem {
    std::string node;    // "/dev/usbtmc0"
    std::string reason;  // one of the texts below
};

// The reasons, by the error of the open.
inline constexpr char kNodePermissionDenied[] =
    "permission denied: install the udev rule (see README) or add your user to the plugdev group";
inline constexpr char kNodeInUse[] = "in use by another program";

// The reason for errno, or "" for an error the user cannot mend (no such device, ...).
std::string NodeProblemReason(int error);

// Why node cannot be opened, or "" when it opens (or fails for a reason without text).
std::string NodeProblem(const std::string& node);

// Tries the usbtmc nodes and keeps those with a problem, replacing what the previous USB
// scan kept. Called by the USB scan before it opens anything.
void CheckUsbNodes();

// The problems of the last scan of kind (scan_kind::Usb or scan_kind::Serial).
std::vector<ScanProblem> ScanProblems(int kind);
// Those of ScanProblems(kind) not returned here before in this run: each node and reason
// is told to the user once.
std::vector<ScanProblem> TakeUntoldScanProblems(int kind);

// "<node>: <reason>".
std::string ScanProblemText(const ScanProblem& problem);

// Forgets every kept and told problem (for tests).
void ResetScanProblems();
