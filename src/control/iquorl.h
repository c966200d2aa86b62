/* The engine's only export: runs the job named in "Names.dat" in the
   working directory when called with 2, and returns the run status (0 the
   analysis completed, 4 stopped on request, any other value an error code). */
#ifndef QUORL_IQUORL_H
#define QUORL_IQUORL_H

#include <stdint.h>

#if defined(_WIN32) && !defined(_WIN64)
#define QUORL_CALL __stdcall
#else
#define QUORL_CALL
#endif

#if defined(_WIN32)
#define QUORL_EXPORT __declspec(dllexport)
#else
#define QUORL_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

QUORL_EXPORT int32_t QUORL_CALL IQUORL(int32_t n);

#ifdef __cplusplus
}
#endif

#endif
