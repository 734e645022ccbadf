/*
 * Stores component operations by name and runs them on a component. A call looks the name up, then
 * hands the argument to the stored wrapper, which converts it through an as_ helper before
 * invoking the member function. An unknown name or an unsuitable argument ends in an exception.
 */
#include "platform/core/operations.h"

#include "platform/core/component.h"

namespace fb {

void OperationTable::put(std::string name, OpArgKind kind,
                         std::function<void(Component&, const OpArg&)> f) {
    // Assigning through operator[] makes a repeated name replace the earlier operation, so
    // overloads cannot share one name.
    m_ops[std::move(name)] = Operation{kind, std::move(f)};
}

const OperationTable::Operation* OperationTable::find(std::string_view name) const {
    auto it = m_ops.find(name);
    return it == m_ops.end() ? nullptr : &it->second;
}

std::vector<std::string> OperationTable::names() const {
    std::vector<std::string> out;
    for (const auto& [name, op] : m_ops) out.push_back(name);
    return out;
}

void OperationTable::call(Component& c, std::string_view name, const OpArg& arg) const {
    const Operation* op = find(name);
    if (!op) {
        throw UnknownOperationError(std::string(c.type_name()) + " has no operation named \"" +
                                    std::string(name) + "\"");
    }
    op->call(c, arg);
}

int OperationTable::as_int(const OpArg& a) {
    if (auto* v = std::get_if<int>(&a)) return *v;
    throw std::invalid_argument("this operation takes a whole number");
}

float OperationTable::as_float(const OpArg& a) {
    if (auto* v = std::get_if<float>(&a)) return *v;
    if (auto* v = std::get_if<int>(&a)) return static_cast<float>(*v);
    throw std::invalid_argument("this operation takes a number");
}

bool OperationTable::as_bool(const OpArg& a) {
    if (auto* v = std::get_if<bool>(&a)) return *v;
    if (auto* v = std::get_if<int>(&a)) return *v != 0;
    throw std::invalid_argument("this operation takes true or false");
}

std::string OperationTable::as_text(const OpArg& a) {
    if (auto* v = std::get_if<std::string>(&a)) return *v;
    throw std::invalid_argument("this operation takes a text");
}

}  // namespace fb
