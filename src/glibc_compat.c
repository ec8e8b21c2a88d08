/* The Linux plugin loads where glibc 2.31 is (Ubuntu 20.04, Debian 11), though it is linked
 * on a newer system. The statically linked C++ runtime calls a few functions that newer glibc
 * versions give a new symbol version (the pthread functions moved into libc in 2.34, stat
 * became a function of its own in 2.33) or that 2.31 lacks. The link redirects each call of
 * `name` here to __wrap_name (ld's --wrap=name, listed in CMakeLists.txt), which calls the
 * version that glibc 2.31 has as well, or stands in for what it lacks. Linux builds only. */
#define _GNU_SOURCE
#include <pthread.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

/* __wrap_name calls name@version, declared here as name_old. */
#define ULVARON_OLD_SYMBOL(ret, name, params, args, version) \
    ret name##_old params;                                   \
    __asm__(".symver " #name "_old," #name "@" version);     \
    ret __wrap_##name params;                                \
    ret __wrap_##name params { return name##_old args; }

ULVARON_OLD_SYMBOL(int, pthread_once, (pthread_once_t * once, void (*init)(void)), (once, init),
                   "GLIBC_2.2.5")
ULVARON_OLD_SYMBOL(int, pthread_key_create, (pthread_key_t * key, void (*destructor)(void*)),
                   (key, destructor), "GLIBC_2.2.5")
ULVARON_OLD_SYMBOL(int, pthread_key_delete, (pthread_key_t key), (key), "GLIBC_2.2.5")
ULVARON_OLD_SYMBOL(void*, pthread_getspecific, (pthread_key_t key), (key), "GLIBC_2.2.5")
ULVARON_OLD_SYMBOL(int, pthread_setspecific, (pthread_key_t key, const void* value), (key, value),
                   "GLIBC_2.2.5")
ULVARON_OLD_SYMBOL(int, pthread_rwlock_rdlock, (pthread_rwlock_t * lock), (lock), "GLIBC_2.2.5")
ULVARON_OLD_SYMBOL(int, pthread_rwlock_wrlock, (pthread_rwlock_t * lock), (lock), "GLIBC_2.2.5")
ULVARON_OLD_SYMBOL(int, pthread_rwlock_unlock, (pthread_rwlock_t * lock), (lock), "GLIBC_2.2.5")
/* std::thread, which parses the global airports beside the packs. */
ULVARON_OLD_SYMBOL(int, pthread_create,
                   (pthread_t * thread, const pthread_attr_t* attr, void* (*start)(void*),
                    void* arg),
                   (thread, attr, start, arg), "GLIBC_2.2.5")
ULVARON_OLD_SYMBOL(int, pthread_join, (pthread_t thread, void** result), (thread, result),
                   "GLIBC_2.2.5")
ULVARON_OLD_SYMBOL(int, pthread_detach, (pthread_t thread), (thread), "GLIBC_2.2.5")

/* Before 2.33, stat, lstat and fstat64 were inline calls of these, with the structure's
 * version first (1 on x86_64). */
enum {
    kStatVersion = 1
};
int __xstat_old(int version, const char* path, struct stat* buf);
int __lxstat_old(int version, const char* path, struct stat* buf);
int __fxstat64_old(int version, int fd, struct stat64* buf);
__asm__(".symver __xstat_old,__xstat@GLIBC_2.2.5");
__asm__(".symver __lxstat_old,__lxstat@GLIBC_2.2.5");
__asm__(".symver __fxstat64_old,__fxstat64@GLIBC_2.2.5");

int __wrap_stat(const char* path, struct stat* buf);
int __wrap_lstat(const char* path, struct stat* buf);
int __wrap_fstat64(int fd, struct stat64* buf);
int __wrap_stat(const char* path, struct stat* buf) { return __xstat_old(kStatVersion, path, buf); }
int __wrap_lstat(const char* path, struct stat* buf) {
    return __lxstat_old(kStatVersion, path, buf);
}
int __wrap_fstat64(int fd, struct stat64* buf) { return __fxstat64_old(kStatVersion, fd, buf); }

/* std::random_device calls it (the stand file's temporary names); like glibc's own, it
 * gives random bits or ends the process. getentropy is in glibc since 2.25. */
uint32_t __wrap_arc4random(void);
uint32_t __wrap_arc4random(void) {
    uint32_t value;
    if (getentropy(&value, sizeof value) != 0) abort();
    return value;
}

/* Since 2.32 glibc tells the C++ runtime whether the process has one thread only, so that
 * it may skip atomic operations. 0 says "maybe more": always atomic, right everywhere. */
char __wrap___libc_single_threaded = 0;
