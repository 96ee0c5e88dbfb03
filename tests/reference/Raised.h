// What an operation raised, told apart by the exact dynamic type (the error kinds derive
// from one another, so a catch clause alone cannot tell them apart).
#pragma once

#include <ostream>
#include <string>
#include <typeinfo>

#include "SysUtils.h"

enum class Kind { None, Exception, EConvertError, EIdException, Other };

struct Raised {
    Kind kind = Kind::None;
    std::string message;
    bool operator==(const Raised&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Raised& r) {
    static const char* const names[] = {"nothing", "Exception", "EConvertError", "EIdException",
                                        "another type"};
    return os << names[static_cast<int>(r.kind)] << " \"" << r.message << '"';
}

/// Runs f and reports what it raised, or Kind::None.
template <class F> Raised Capture(F&& f) {
    try {
        f();
    } catch (const Exception& e) {
        const std::type_info& type = typeid(e);
        const Kind kind = type == typeid(Exception)       ? Kind::Exception
                          : type == typeid(EConvertError) ? Kind::EConvertError
                          : type == typeid(EIdException)  ? Kind::EIdException
                                                          : Kind::Other;
        return {kind, e.Message()};
    } catch (const std::exception& e) {
        return {Kind::Other, e.what()};
    } catch (...) {
        return {Kind::Other, "?"};
    }
    return {};
}
