// The transaction engine's public interface: stores whose pages stay
// read-only until a transaction writes them, their history and their heap.
//
// A store is a set of memory regions. Inside a transaction of its store the
// first write to each page faults; TxnFaultFilter keeps the page's before
// image and opens the page, and the write runs again. Pages of a region
// the heap obtains inside the open transaction start as zeros, which is
// their before image: they are written without a fault. Commit turns each
// written page into a delta and makes every page read-only, undo and redo
// apply deltas, cancel copies the before images back.
//
// Faults. From the first TxnCreateStore on, the library's SIGSEGV and SIGBUS
// handler offers every access violation on a thread without a guard to
// TxnFaultFilter, so plain code writes store memory with no preparation:
// the caller's own writes and the calls marked "guarded" below, which write
// store pages themselves. What the filter passes on (a write outside a
// transaction of its store, one the engine cannot capture) goes to the
// handler the signal had before that first store, as if the library were
// not there: the same signal, by default the end of the process. A program
// that handles these signals itself installs its handlers before its first
// store. A thread with a structured-exception guard of its own (the tree's
// platform/os/seh.h) has its faults offered to its guards instead, whose
// filters must ask TxnFaultFilter first.
//
// Results and failures. Expected conditions come back as a TxnResult (or
// as 0 / null) and change nothing. A failure of the platform inside the
// engine raises a TxnException whose what() is one fixed text; each call
// below names those it can raise. Exhausted ordinary memory raises
// std::bad_alloc.
//
// Threads. The engine's tables are process-wide and unlocked: one thread at
// a time uses the engine. While a thread calls into it or writes memory of
// any store, no other thread may do either, for any store. Which thread
// that is may change (a worker builds a store, the main thread undoes it)
// when the hand-over is synchronised, as by a mutex or a join. Other
// threads may read store memory only while no thread changes any store:
// a transaction, undo or redo changes pages under them.
#pragma once

#include <cstdint>
#include <exception>

// The structured-exception record a fault arrives as (platform/os/seh.h).
struct EXCEPTION_POINTERS;

// ---------------------------------------------------------------------------
// Types
// ---------------------------------------------------------------------------

// Names a store: positive, never reused within a process. 0 is no store.
using StoreId = int32_t;

// The result of every operation that names a store. Never dropped unread:
// a refusal changes nothing, and a caller that ignores one goes on as if
// the step had happened.
struct [[nodiscard]] TxnResult {
    int32_t code;
};

inline constexpr int32_t TxnOk = 0x5800D;
inline constexpr int32_t TxnErrInTransaction = 0x1000;    // a transaction is open
inline constexpr int32_t TxnErrNotInTransaction = 0x3000; // none is open
inline constexpr int32_t TxnErrNothingToDo = 0x6000;      // empty history or redo list
inline constexpr int32_t TxnErrNoStore = 0x7000;          // the id names no store

// Success codes carry 01 in their two lowest bits; every error has 00
// there. Test results only this way.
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

// ---------------------------------------------------------------------------
// Stores and write capture
// ---------------------------------------------------------------------------

// A new, empty store: no transaction, no history, no memory. The initial
// size is ignored; a store obtains its regions at its first allocation.
// Returns the new id, greater than every earlier one.
StoreId TxnCreateStore(uint32_t initialSize);

// The filter to ask first about every access violation in code that writes
// store memory. Returns EXCEPTION_CONTINUE_EXECUTION (-1) when it has kept
// the before image of a store page and opened the page for a write of that
// store's open transaction: the write is to run again. Returns
// EXCEPTION_CONTINUE_SEARCH (0) for everything else: reads, code run from
// store memory, writes to memory that no store owns or to a store without
// an open transaction, other exceptions, and a write whose image or
// protection change the system refused (the page stays read-only and the
// write does not happen). Never raises.
int TxnFaultFilter(EXCEPTION_POINTERS* info);

// ---------------------------------------------------------------------------
// Transactions
// ---------------------------------------------------------------------------
// Every call returns TxnErrNoStore for an id that names no store, before
// anything else.

// Opens a transaction on the store with the next transaction number (the
// first of the process is 1; every store draws from the same counter).
// TxnOk; TxnErrInTransaction when one is open already. The redo list is
// left alone.
// Raises "virtual protect failed" only after an undo or redo raised: the
// pages it left writable are made read-only first, and when the system
// refuses again no transaction is opened.
TxnResult TxnBegin(StoreId store);

// Guarded (discarding the redo list writes the heap). Ends the open
// transaction: discards the redo list, whose regions become free chunks of
// the heap inside this transaction, turns each written page into a delta
// and makes it read-only again. The transaction stays in the history for
// undo. TxnOk; TxnErrNotInTransaction when none is open.
// Raises "virtual protect failed" when the system refuses to make a page
// read-only: the transaction stays open with every before image intact, the
// redo list already discarded. TxnCancel then restores every byte, and
// TxnCommit can be called again. A fault passed on while the redo list is
// discarded leaves the redo list whole but the heap as the interrupted
// write left it; only TxnCancel is sound then.
TxnResult TxnCommit(StoreId store);

// Ends the open transaction by copying every before image back, so that the
// store is byte for byte as at TxnBegin, and gives back the regions that
// the transaction obtained. The transaction and its number are gone; the
// redo list is left alone. TxnOk; TxnErrNotInTransaction when none is open.
// Raises "virtual protect failed in cancel backup" when the system refuses
// a protection change: the transaction stays open with its before images,
// and the call can be repeated.
TxnResult TxnCancel(StoreId store);

// ---------------------------------------------------------------------------
// History
// ---------------------------------------------------------------------------
// Neither undo nor redo writes under capture: they change protections
// themselves and need no guard. Both return TxnErrNoStore,
// TxnErrInTransaction while the store has a transaction open, and
// TxnErrNothingToDo when their list is empty; then nothing changes.

// Reverts the newest committed transaction and moves it to the redo list.
// TxnOk. Raises a TxnException with an empty text when the system refuses a
// protection change: the transaction is then in whichever list matches the
// store's bytes (TxnUndoNumber and TxnRedoNumber tell which), and pages it
// left writable are made read-only before the next begin, undo or redo.
TxnResult TxnUndo(StoreId store);

// Applies the most recently undone transaction again and moves it back to
// the history. TxnOk; raises as TxnUndo does.
TxnResult TxnRedo(StoreId store);

// Makes every committed transaction permanent: none of them can be undone
// any more, and their memory is kept until the store is released. The redo
// list is left alone. TxnOk; TxnErrInTransaction while one is open.
TxnResult TxnFlushHistory(StoreId store);

// ---------------------------------------------------------------------------
// The end of a store
// ---------------------------------------------------------------------------

// Gives back all of the store's memory: every region, every delta, every
// record of its history, redo list and flushed transactions. The store
// stays, empty and usable; its next allocation builds a new heap. TxnOk;
// TxnErrInTransaction while one is open. Failures to give a region back are
// ignored.
TxnResult TxnClearStore(StoreId store);

// TxnClearStore, then the id names no store any more. Its result when that
// did not succeed; else TxnOk.
TxnResult TxnDestroyStore(StoreId store);

// Clears every store (they stay, empty). TxnOk; TxnErrInTransaction, with
// nothing released, when any store has a transaction open.
TxnResult TxnShutdown();

// ---------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------
// Transaction numbers start at 1, so 0 means none; an id that names no store
// gives 0 too.

// The newest transaction of the history: while a transaction is open, that
// is the open one, so enable undo only when TxnOpenNumber gives 0 as well.
int32_t TxnUndoNumber(StoreId store);
// The most recently undone transaction.
int32_t TxnRedoNumber(StoreId store);
// The open transaction.
int32_t TxnOpenNumber(StoreId store);

// What a committed transaction keeps for undo and redo.
struct TxnCost {
    int32_t pages;      // pages it changed, one delta each
    int64_t deltaBytes; // the bytes of those deltas
};

// The two lists of committed transactions, each counted from the end that
// undo or redo takes next.
enum class TxnList { Undo, Redo };

// The cost of the committed transaction `back` steps into the list: 0 is
// the one TxnUndo would revert (or TxnRedo apply), 1 the one after it. An
// open transaction is not in the undo list here. TxnOk with *cost filled;
// TxnErrNoStore; TxnErrNothingToDo, *cost untouched, when the list holds
// `back` or fewer. Constant time: commit keeps the sums.
TxnResult TxnStepCost(StoreId store, TxnList list, uint32_t back, TxnCost* cost);

// ---------------------------------------------------------------------------
// Heap
// ---------------------------------------------------------------------------
// Implemented by the heap (heap/), which keeps all of its bookkeeping in the
// store's own pages, so allocations and releases are cancelled, undone and
// redone with the data. Allocating and freeing are guarded and belong
// inside a transaction of the store. Both raise std::out_of_range, changing
// nothing, should the tree of free chunks need more than 31 levels (it takes
// millions of them).

// Guarded. A block of at least `size` bytes (at least 20) in the store,
// whose first 16 bytes are zero. Null when the id names no store or the
// store has no open transaction. Raises "virtual alloc failed" when the
// system refuses a region; the transaction stays open and usable.
void* TxnAlloc(uint32_t size, StoreId store);

// Guarded. TxnAlloc in the store that owns the page of `near`; null when no
// store owns it.
void* TxnAllocNear(const void* near, uint32_t size);

// Guarded. Gives a block from TxnAlloc or TxnAllocNear back to its store's
// heap; null does nothing. Raises "attempt to deallocate unmanaged memory",
// changing nothing, when no store owns the address. A block freed twice, or
// an address inside a block, is not detected.
void TxnFree(void* block);

// The bytes in the heap's free chunks, not counting their size words; 0
// when the id names no store or the store has no heap yet. A store can hold
// more than an int32 counts: then INT32_MAX.
int32_t TxnFreeBytes(StoreId store);
// The number of free chunks; 0 in the same cases.
int32_t TxnFreeChunks(StoreId store);

// ---------------------------------------------------------------------------
// Page delta codec
// ---------------------------------------------------------------------------
// Plain memory, no stores and no protections.

// Encodes a 4096-byte difference into `out`, which must hold 4372 bytes,
// the worst case. Returns the bytes written, 8 for an all-zero difference.
int DeltaEncode(const void* difference, void* out);

// XORs a delta onto a 4096-byte page. The delta ends itself; one that
// DeltaEncode made is read to its end and no byte past it. Returns the words
// covered, 2048 for every such delta. Whatever it is given, it writes only
// inside the page and reads at most 4386 bytes of the delta; what a
// malformed delta does to the page is what its slots describe, with the
// words past the page left out, up to the first full block that covers
// fewer than 15 words (which ends it). Allocates nothing: it
// works in a 4 KiB scratch image of the calling thread's own, so it must not
// be entered again from a signal handler on the same thread.
int DeltaApply(void* page, const void* delta);
