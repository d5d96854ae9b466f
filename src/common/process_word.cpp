#include "process_word.h"

#include <vector>

namespace {
// Made on first use, so a word of any file may enroll during static initialisation; never
// destroyed, as the words it points at are not.
std::vector<ProcessWordEntry*>& Words() {
    static auto* words = new std::vector<ProcessWordEntry*>;
    return *words;
}
}  // namespace

ProcessWordEntry::ProcessWordEntry() { Words().push_back(this); }

void ResetProcessWords() {
    for (ProcessWordEntry* word : Words()) word->Reset();
}

std::size_t ProcessWordCount() { return Words().size(); }

ProcessWordEntry& ProcessWordAt(std::size_t index) { return *Words().at(index); }
