// The catalogue's listings and its category search on a shop of the database's size: 500 items in 20
// categories of one subcategory each. The search walks every listing of every category; a hash map of
// item to category, built once, is what it is weighed against.
#include "game/economy/Shop.h"

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kItems = 500;
constexpr int kCategories = 20;

std::string itemId(int index) {
    return "item" + std::to_string(index);
}

std::string categoryId(int index) {
    return "category" + std::to_string(index);
}

struct Catalogue {
    Catalogue() {
        for (int c = 0; c < kCategories; ++c) {
            const ShopCategory category(categoryId(c));
            const ShopSubcategory subcategory("sub" + std::to_string(c));
            shop.AddCategory(category);
            shop.AddSubcategory(subcategory);
            shop.AddSubcategoryToCategory(category, subcategory);
        }
        for (int i = 0; i < kItems; ++i) {
            ShopItem item(itemId(i));
            item.AddContent("template" + std::to_string(i));
            shop.AddItem(item);
            shop.AddItemToSubcategory(ShopSubcategory("sub" + std::to_string(i % kCategories)), item);
            categoryOf.emplace(itemId(i), categoryId(i % kCategories));
        }
    }
    Shop shop;
    std::unordered_map<std::string, std::string> categoryOf;
};

void BM_ListEveryCategory(benchmark::State& state) {
    const Catalogue catalogue;
    for (auto _ : state)
        for (int c = 0; c < kCategories; ++c)
            benchmark::DoNotOptimize(catalogue.shop.GetItemsOfSubcategories(categoryId(c)));
}
BENCHMARK(BM_ListEveryCategory);

void BM_FindCategoryOfEveryItem(benchmark::State& state) {
    const Catalogue catalogue;
    for (auto _ : state)
        for (int i = 0; i < kItems; ++i)
            benchmark::DoNotOptimize(catalogue.shop.FindCategoryOfItem(itemId(i)));
}
BENCHMARK(BM_FindCategoryOfEveryItem)->Unit(benchmark::kMillisecond);

void BM_HashMapCategoryOfEveryItem(benchmark::State& state) {
    const Catalogue catalogue;
    for (auto _ : state)
        for (int i = 0; i < kItems; ++i)
            benchmark::DoNotOptimize(catalogue.categoryOf.at(itemId(i)));
}
BENCHMARK(BM_HashMapCategoryOfEveryItem);

} // namespace
