// fault.h: the block counter and the fault injection shared by the kernel's services.
#ifndef IMAGING_FAULT_H
#define IMAGING_FAULT_H

namespace ik {

// Counts one fallible call and says whether it must fail by injection.
bool fallibleCallFails();
void countBlockTaken();
void countBlockReleased();

}  // namespace ik

#endif
