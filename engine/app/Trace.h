#pragma once
// Timing lines on stderr for measuring a window run: the steps of start-up
// up to the first presented frame, and the frames a scripted `advance`
// presented. Off unless TB_FRAME_TRACE is set; set to a launch time (in
// nanoseconds of CLOCK_REALTIME, as `date +%s%N` prints it) the start-up
// steps count from that launch, otherwise from the first mark.
namespace tb::trace {

bool on();
// "trace: <what> <ms> ms" with the milliseconds since the launch.
void mark(const char* what);

}  // namespace tb::trace
