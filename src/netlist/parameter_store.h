// The store of .PARAM and .EXPRESSION names and the evaluator of quoted expressions.
#pragma once

// Placeholder: the expression layer fills this class in.
class vrn_parameter_store {
public:
    vrn_parameter_store() = default;
    ~vrn_parameter_store() = default;
};
