// Names a parameterised test case after the name field of its row.
#pragma once

#include <string>

struct CaseName {
    template <typename Info>
    std::string operator()(const Info& info) const
    {
        return info.param.name;
    }
};
