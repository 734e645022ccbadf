#pragma once
// Named operations. Each component class declares once which of its member functions can be
// reached by name; delayed and repeating calls, button bindings in scene data and the
// scenario runner's `call` all go through this one table.
//
//     static void declare_operations(fb::OperationTable& ops) {
//         ops.add("PlayGame", &GameManager::PlayGame);
//         ops.add("Button_Image_Changer", &GameManager::Button_Image_Changer);  // takes an int
//     }

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace fb {

class Component;

// The argument of a call by name: none, or the one value a binding carries.
using OpArg = std::variant<std::monostate, int, float, bool, std::string>;

enum class OpArgKind { None, Int, Float, Bool, Text };

class UnknownOperationError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class OperationTable {
  public:
    struct Operation {
        OpArgKind arg = OpArgKind::None;
        std::function<void(Component&, const OpArg&)> call;
    };

    template <class T, class R>
    void add(std::string_view name, R (T::*fn)()) {
        put(std::string(name), OpArgKind::None,
            [fn](Component& c, const OpArg&) { (void)(static_cast<T&>(c).*fn)(); });
    }
    template <class T, class R>
    void add(std::string_view name, R (T::*fn)(int)) {
        put(std::string(name), OpArgKind::Int,
            [fn](Component& c, const OpArg& a) { (void)(static_cast<T&>(c).*fn)(as_int(a)); });
    }
    template <class T, class R>
    void add(std::string_view name, R (T::*fn)(float)) {
        put(std::string(name), OpArgKind::Float,
            [fn](Component& c, const OpArg& a) { (void)(static_cast<T&>(c).*fn)(as_float(a)); });
    }
    template <class T, class R>
    void add(std::string_view name, R (T::*fn)(bool)) {
        put(std::string(name), OpArgKind::Bool,
            [fn](Component& c, const OpArg& a) { (void)(static_cast<T&>(c).*fn)(as_bool(a)); });
    }
    template <class T, class R>
    void add(std::string_view name, R (T::*fn)(const std::string&)) {
        put(std::string(name), OpArgKind::Text,
            [fn](Component& c, const OpArg& a) { (void)(static_cast<T&>(c).*fn)(as_text(a)); });
    }

    const Operation* find(std::string_view name) const;
    std::vector<std::string> names() const;

    // Runs the named operation on c; throws UnknownOperationError for a name the class does
    // not declare, std::invalid_argument for an argument of the wrong kind.
    void call(Component& c, std::string_view name, const OpArg& arg = {}) const;

  private:
    void put(std::string name, OpArgKind kind, std::function<void(Component&, const OpArg&)> f);
    static int as_int(const OpArg& a);
    static float as_float(const OpArg& a);
    static bool as_bool(const OpArg& a);
    static std::string as_text(const OpArg& a);

    std::map<std::string, Operation, std::less<>> m_ops;
};

// The table of class T, built once from T::declare_operations when the class has one.
template <class T>
const OperationTable& operation_table_of() {
    static const OperationTable table = [] {
        OperationTable t;
        if constexpr (requires(OperationTable & ops) { T::declare_operations(ops); }) {
            T::declare_operations(t);
        }
        return t;
    }();
    return table;
}

}  // namespace fb
