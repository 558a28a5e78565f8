#pragma once

namespace plume {
struct FunctionCall;
}
class ShopCategory;

// Ascending sort key; equal keys are not smaller, so a stable sort keeps them in the shop's order.
bool CompareShopCategoriesByOrder(const ShopCategory& a, const ShopCategory& b);

// The shop movie's whole content: one record per category the shop lists, in ascending sort key, each
// with its item cards, appended to the array of argument 0 and answered. No array: a null object.
void NativeGetContent(const plume::FunctionCall& call);
