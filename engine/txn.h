// The transaction engine's public interface: stores whose pages stay
// read-only until a transaction writes them, their history and their heap.
#pragma once

#include <cstdint>
#include <exception>

#include "platform/os/seh.h"

using StoreId = int32_t;

struct TxnResult {
    int32_t code;
};

inline constexpr int32_t TxnOk = 0x5800D;
inline constexpr int32_t TxnErrInTransaction = 0x1000;
inline constexpr int32_t TxnErrNotInTransaction = 0x3000;
inline constexpr int32_t TxnErrNothingToDo = 0x6000;
inline constexpr int32_t TxnErrNoStore = 0x7000;

// Success codes carry 01 in their two lowest bits; every error has 00 there.
inline bool TxnSucceeded(TxnResult r) { return (r.code & 3) == 1; }

// Failures of the platform inside the engine, and releases of memory that no
// store owns. what() is one fixed text such as "virtual alloc failed".
class TxnException : public std::exception {
public:
    explicit TxnException(const char* text) : m_text(text) {}
    const char* what() const noexcept override { return m_text; }

private:
    const char* m_text;
};

StoreId TxnCreateStore(uint32_t initialSize);
int TxnFaultFilter(EXCEPTION_POINTERS* info);

TxnResult TxnBegin(StoreId store);
TxnResult TxnCommit(StoreId store);
TxnResult TxnCancel(StoreId store);
TxnResult TxnUndo(StoreId store);
TxnResult TxnRedo(StoreId store);
TxnResult TxnFlushHistory(StoreId store);
TxnResult TxnClearStore(StoreId store);
TxnResult TxnDestroyStore(StoreId store);
TxnResult TxnShutdown();

int32_t TxnUndoNumber(StoreId store);
int32_t TxnRedoNumber(StoreId store);
int32_t TxnOpenNumber(StoreId store);

void* TxnAlloc(uint32_t size, StoreId store);
void* TxnAllocNear(const void* near, uint32_t size);
void TxnFree(void* block);
int32_t TxnFreeBytes(StoreId store);
int32_t TxnFreeChunks(StoreId store);

int DeltaEncode(const void* difference, void* out);
int DeltaApply(void* page, const void* delta);
