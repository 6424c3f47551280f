#pragma once

namespace framework {

class ClassDescriptor;
template <typename T>
class FieldList;

// A class takes part in field-by-field JSON writing and reading when it declares
// `static void DescribeFields(framework::FieldList<T>& fields)` listing its serialized fields
// in declaration order (and its base class, see `FieldList::Base`).
template <typename T>
concept Describable = requires(FieldList<T>& fields) { T::DescribeFields(fields); };

// The field list of `T`, built on first use.
template <Describable T>
const ClassDescriptor& DescriptorOf();

}  // namespace framework
