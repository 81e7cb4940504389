// A key-value table edited from standard input, kept in a store. Undo,
// redo, begin, commit and cancel are the engine's own: no command classes,
// no copies of the table, and no guard around the writes.
//
//   set KEY VALUE   del KEY   show   begin   commit   cancel   undo   redo
//
// A change made with no transaction open is a transaction of its own.
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include <quillo/store.h>
#include <quillo/store_allocator.h>

namespace {

// Strings and map nodes built inside the store allocate from it.
using Text = std::basic_string<char, std::char_traits<char>, StoreAllocator<char>>;
using Table = std::map<Text, Text, std::less<>, StoreAllocator<std::pair<const Text, Text>>>;

void Set(Table& table, std::string_view key, std::string_view value) {
    auto at = table.find(key);
    if (at == table.end())
        at = table.emplace(std::piecewise_construct, std::forward_as_tuple(key), std::tuple<>())
                 .first;
    at->second.assign(value);
}

void Show(const Table& table) {
    if (table.empty())
        std::cout << "  (empty)\n";
    for (const auto& [key, value] : table)
        std::cout << "  " << key << " = " << value << '\n';
}

const char* Refusal(TxnResult result) {
    switch (result.code) {
    case TxnErrInTransaction:
        return "a transaction is open";
    case TxnErrNotInTransaction:
        return "no transaction is open";
    case TxnErrNothingToDo:
        return "nothing to do";
    default:
        return "refused";
    }
}

class Editor {
public:
    Editor() {
        quillo::Transaction create(m_store);
        m_table = m_store.New<Table>();
        if (!TxnSucceeded(create.Commit()) || !TxnSucceeded(m_store.FlushHistory()))
            throw std::runtime_error("cannot create the table");
    }

    void Run(const std::string& line) {
        std::istringstream words(line);
        std::string command, key, value;
        words >> command >> key;
        std::getline(words >> std::ws, value);
        if (command == "set" && !key.empty())
            Change([&] { Set(*m_table, key, value); });
        else if (command == "del" && !key.empty())
            Change([&] { m_table->erase(m_table->find(std::string_view(key))); }, key);
        else if (command == "show")
            Show(*m_table);
        else if (command == "begin")
            Began(m_store.Begin());
        else if (command == "commit")
            Ended(m_store.OpenNumber(), &quillo::Store::Commit, "committed");
        else if (command == "cancel")
            Ended(m_store.OpenNumber(), &quillo::Store::Cancel, "cancelled");
        else if (command == "undo")
            Ended(m_store.UndoNumber(), &quillo::Store::Undo, "undone");
        else if (command == "redo")
            Ended(m_store.RedoNumber(), &quillo::Store::Redo, "redone");
        else if (!command.empty())
            std::cout << "  unknown command: " << line << '\n';
    }

private:
    // Inside the open transaction, or in one of its own.
    template <class Edit> void Change(Edit edit, const std::string& mustExist = {}) {
        if (!mustExist.empty() && m_table->find(std::string_view(mustExist)) == m_table->end()) {
            std::cout << "  no key " << mustExist << '\n';
            return;
        }
        if (m_store.InTransaction()) {
            edit();
            std::cout << "  in txn " << m_store.OpenNumber() << '\n';
            return;
        }
        quillo::Transaction change(m_store);
        edit();
        const int32_t number = m_store.OpenNumber();
        Report(change.Commit(), "committed", number);
    }

    void Began(TxnResult result) { Report(result, "open", m_store.OpenNumber()); }

    // The transaction a step ends is known only before the step.
    void Ended(int32_t number, TxnResult (quillo::Store::*step)(), const char* what) {
        Report((m_store.*step)(), what, number);
    }

    static void Report(TxnResult result, const char* what, int32_t number) {
        if (TxnSucceeded(result))
            std::cout << "  txn " << number << ' ' << what << '\n';
        else
            std::cout << "  " << Refusal(result) << '\n';
    }

    quillo::Store m_store;
    Table* m_table = nullptr;
};

} // namespace

int main() {
    Editor editor;
    for (std::string line; std::getline(std::cin, line);) {
        std::cout << "> " << line << '\n';
        editor.Run(line);
    }
    return 0;
}
