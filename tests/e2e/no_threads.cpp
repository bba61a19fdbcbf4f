// Preloaded into a program under test: no thread can start, as where the system lets the process start none.
#include <pthread.h>

#include <cerrno>

extern "C" int pthread_create(pthread_t* /*thread*/, const pthread_attr_t* /*attributes*/, void* (* /*start*/)(void*),
                              void* /*argument*/)
{
    return EAGAIN;
}
