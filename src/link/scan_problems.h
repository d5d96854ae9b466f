#pragma once
// Device nodes a scan found but could not open, with the reason, so the connection dialog
// can say why a meter the user sees plugged in is not listed. Kept apart from the scan
// itself: the scan lists what opens, this file explains what does not.
#include <string>
#include <vector>

struct ScanProblem {
    std::string node;    // "/dev/usbtmc0"
    std::string reason;  // one of the texts below
};

// The reasons, by the error the open (or the lock test) gave.
inline constexpr char kNodePermissionDenied[] =
    "permission denied: install the udev rule (see README) or add your user to the plugdev group";
inline constexpr char kNodeInUse[] = "in use by another program";

// Why node cannot be opened for the scan, or "" when it opens (or is missing, or fails
// for a reason the user cannot mend). lockTest: a node that opens is also tried with a
// non-blocking exclusive flock, as the serial back end holds its ports.
std::string NodeProblem(const std::string& node, bool lockTest);

// Checks every node for the scan of kind (1 USB, 3 serial) and keeps those with a problem,
// replacing what the previous scan of that kind kept.
void CheckScanNodes(int kind, const std::vector<std::string>& nodes, bool lockTest);
std::vector<ScanProblem> ScanProblems(int kind);
// Those of ScanProblems(kind) not returned here before in this run: each node and reason
// is told to the user once.
std::vector<ScanProblem> TakeUntoldScanProblems(int kind);

// "<node>: <reason>".
std::string ScanProblemText(const ScanProblem& problem);

// Forgets every kept and told problem (for tests).
void ResetScanProblems();
