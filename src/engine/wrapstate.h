#pragma once

#include <cstddef>

#include "bytebuffer.h"
#include "lineends.h"

namespace ostravel {

// Where a wrap stands between two pieces of text: what the mode steps read and change. A
// plain aggregate, so that the steps built for each instruction set share it without sharing
// any code.
struct WrapState
{
    size_t n;
    char breakFirst;    // CR, or LF when lines end with LF alone
    size_t breakLength; // 2 or 1
    ByteBuffer out;
    LineEnds lineEnds;
    bool inLine = false;
    bool sawLine = false;
    // The words mode trims spaces off the start of the whole output.
    bool trimLeadingSpaces = false;
    // Per line: spaces since the last break (words), characters on the output line (chars),
    // and whether an overlong first word is being copied or was just placed (whole words).
    size_t spaces = 0;
    size_t column = 0;
    bool inLongWord = false;
    bool afterLongWord = false;
};

// The three mode steps: each takes what it can of [data, data + length) and returns how many
// bytes it used; the rest comes back with the next piece. eof: nothing follows.
struct WrapSteps
{
    size_t (*words)(WrapState& state, const char* data, size_t length);
    size_t (*chars)(WrapState& state, const char* data, size_t length, bool eof);
    size_t (*wholeWords)(WrapState& state, const char* data, size_t length, bool eof);
    // Ends the output of an input line at out; the next input line starts afresh.
    char* (*closeLine)(WrapState& state, char* out);
};

// The instruction sets the steps are built for, slowest first. The plain build is the
// yardstick the vector builds must agree with.
enum class WrapTarget {
    Plain,
    Sse2,
    Avx2,
};

// The steps for a target, which must be one the processor has.
const WrapSteps& wrapSteps(WrapTarget target);
// Whether the processor running this has the target.
bool hasWrapTarget(WrapTarget target);
// The fastest target the processor has, chosen when the program starts.
WrapTarget bestWrapTarget();

} // namespace ostravel
