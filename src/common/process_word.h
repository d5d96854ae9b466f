#pragma once
// A process-wide word: an object with static storage that enrolls itself with the value it
// starts with, so ResetProcessWords() puts every word back as at program start and no list
// of words and their values is kept anywhere else. The word is the value itself: an atomic
// word is a std::atomic and is read without a lock; a string word is a std::string; any
// other word converts to a reference to its value. Which threads touch a word is said
// where it is declared.
#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <string>
#include <type_traits>

// One enrolled word, as the reset and its test see it.
class ProcessWordEntry {
public:
    ProcessWordEntry();  // enrolls this word
    ProcessWordEntry(const ProcessWordEntry&) = delete;
    ProcessWordEntry& operator=(const ProcessWordEntry&) = delete;
    virtual void Reset() = 0;          // back to the initial value
    virtual void Disturb() = 0;        // to some other value (for the reset's test)
    virtual bool AtStart() const = 0;  // holds its initial value

protected:
    ~ProcessWordEntry() = default;  // words live for the process
};

// Every enrolled word back to its initial value. For tests, with no other thread running.
void ResetProcessWords();
// The enrolled words, in the order they were made (for the reset's test).
std::size_t ProcessWordCount();
ProcessWordEntry& ProcessWordAt(std::size_t index);

namespace process_word_detail {
template <typename T>
using Bytes = std::array<unsigned char, sizeof(T)>;
// Another value of the same type: its first byte changed (the value is only compared
// and reset afterwards, never used).
template <typename T>
T Other(T value) {
    auto bytes = std::bit_cast<Bytes<T>>(value);
    bytes[0] ^= 1;
    return std::bit_cast<T>(bytes);
}
template <typename T>
bool Same(const T& a, const T& b) {
    return std::bit_cast<Bytes<T>>(a) == std::bit_cast<Bytes<T>>(b);
}
}  // namespace process_word_detail

// A word of any trivially copyable type, read and written through its reference.
template <typename T>
class ProcessWord final : public ProcessWordEntry {
public:
    ProcessWord(T initial) : value_(initial), initial_(initial) {}  // NOLINT(google-explicit-constructor)
    ProcessWord& operator=(const T& value) {
        value_ = value;
        return *this;
    }
    operator T&() { return value_; }              // NOLINT(google-explicit-constructor)
    operator const T&() const { return value_; }  // NOLINT(google-explicit-constructor)
    T* get() { return &value_; }

    void Reset() override { value_ = initial_; }
    void Disturb() override { value_ = process_word_detail::Other(value_); }
    bool AtStart() const override { return process_word_detail::Same(value_, initial_); }

private:
    T value_;
    const T initial_;
};

// An atomic word: read and written as the std::atomic it is.
template <typename V>
class ProcessWord<std::atomic<V>> final : public std::atomic<V>, public ProcessWordEntry {
public:
    ProcessWord(V initial) : std::atomic<V>(initial), initial_(initial) {}  // NOLINT(google-explicit-constructor)
    using std::atomic<V>::operator=;

    void Reset() override { this->store(initial_); }
    void Disturb() override { this->store(process_word_detail::Other(this->load())); }
    bool AtStart() const override { return process_word_detail::Same(this->load(), initial_); }

private:
    const V initial_;
};

// A string word.
template <>
class ProcessWord<std::string> final : public std::string, public ProcessWordEntry {
public:
    ProcessWord(const char* initial = "") : std::string(initial), initial_(initial) {}  // NOLINT
    using std::string::operator=;

    void Reset() override { assign(initial_); }
    void Disturb() override { append("~"); }
    bool AtStart() const override { return *this == initial_; }

private:
    const std::string initial_;
};
