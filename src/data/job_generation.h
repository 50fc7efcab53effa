// The job's generation: a count that every change of the chip or the job
// advances (a chip chosen; a project, a load or a read into the buffer put
// in place). A load or a project open notes it when it starts; a box of
// theirs runs the event loop, and what changed the job meanwhile (the
// command-line project opening behind the box) makes them refuse to put
// their older copy over it. A new job also starts without the online serial
// number given with the old one: no chip of it has that number.
#pragma once

#include <cstdint>

#include "data/program_state.h"

inline void NoteJobChanged() {
  ++SessionState.JobGeneration;
  ObjectState.OnlineSerialNumber = {};
}

inline std::uint32_t JobGeneration() { return SessionState.JobGeneration; }
