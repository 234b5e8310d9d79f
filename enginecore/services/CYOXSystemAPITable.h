#pragma once
// CYOXSystemAPITable: named platform functions that scripts call by name
// (YOXAPI_CallSystemAPI). Each takes an argument text and writes its answer into a
// byte buffer, the caller's or the table's shared one. Engine thread only.

#include <functional>
#include <map>
#include <string>
#include <string_view>

class CYOXSystemAPITable {
public:
    // The buffer may carry input too (options); the function replaces it with its answer.
    using Function = std::function<void(std::string_view argument, std::string& buffer)>;

    // Adds name; a name already present keeps its first function (returns false).
    bool Register(std::string_view name, Function function);
    bool Find(std::string_view name) const;
    // Runs name with argument. buffer: the caller's, or null for the shared buffer, which
    // is emptied first. Returns the buffer written, or null when name is not registered.
    std::string* Call(std::string_view name, std::string_view argument, std::string* buffer);

private:
    std::map<std::string, Function, std::less<>> m_functions;
    std::string m_shared;
};
