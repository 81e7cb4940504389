#include "platform/framework/exceptions.h"

#include "platform/os/seh.h"

#include <exception>

void AfxDeliverCurrentException() {
    SehRaiseCurrentException();
    // No guard is open: the standard uncaught-exception ending, which
    // reports the exception's what() text.
    std::terminate();
}
