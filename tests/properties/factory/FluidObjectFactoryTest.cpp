/*
 * Builds property objects from substance numbers and checks which model class and data record each
 * number leads to. CreateFluidObject hands back a raw pointer, while MakeFluidObject returns an
 * owning one. The later tests exchange a deferred object for a real one once the name in a string
 * variable is known, inside a chain linked by Next and headed by an equation record. The substance
 * table must exist before objects are made, and refusals show as a null or unchanged pointer
 * together with ErrorCode.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <typeinfo>
#include "core/errors/ErrorState.h"
#include "core/functions/BuiltinFluids.h"
#include "core/functions/BuiltinFunctions.h"
#include "core/functions/Substances.h"
#include "core/model/ModelRecords.h"
#include "core/text/StringPool.h"
#include "properties/PropertyTestSupport.h"
#include "properties/basic/gases/IdealGasFluid.h"
#include "properties/basic/moistair/AirH2OFluid.h"
#include "properties/basic/steam/SteamFluid.h"
#include "properties/basic/water/WaterFluid.h"
#include "properties/fluids/highaccuracy/TabulatedFluids.h"
#include "properties/fluids/martinhou/MartinHouFluid.h"
#include "support/QelTest.h"

namespace qel {
namespace {

class FluidObjectFactoryTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        programFolder_ = test::MakeTempFolder();
        platform_.programFolder = programFolder_;
        BuildSubstanceTable();
    }
    // The chain is deleted first, while the substance tables still exist, and the base tear-down
    // comes last.
    void TearDown() override {
        DisposeChain();
        FreeSubstanceTable();
        FreeBuiltinFunctionTables();
        std::filesystem::remove_all(programFolder_);
        QelTest::TearDown();
    }
    // The chain owns its objects through raw pointers. Next is read before the delete, as it is
    // gone with the object, and the head ends up null, so a second call does nothing.
    void DisposeChain() {
        while (equation_.PropertyObjects) {
            TFluidObject* next = equation_.PropertyObjects->Next;
            delete equation_.PropertyObjects;
            equation_.PropertyObjects = next;
        }
    }
    // A chain of two objects made for the substance of a string variable.
    void MakeDeferredChain() {
        // Number 0 gives a plain TFluidObject, a placeholder that carries the call's data until
        // the substance is known.
        TFluidObject* first = nullptr;
        TFluidObject* second = nullptr;
        CreateFluidObject(0, first);
        CreateFluidObject(0, second);
        // The codes of the two objects differ, so the tests can tell whether each replacement took
        // over the data of the object it stands for.
        first->PropertyCode = 211;
        first->NumInputs = 2;
        first->InputKinds = {piTemperature, piPressure, 0};
        second->PropertyCode = 213;
        first->Next = second;
        equation_.PropertyObjects = first;
    }
    std::string programFolder_;
    TEquationRecord equation_;
};

TEST_F(FluidObjectFactoryTest, EverySubstanceGivesItsModelOrIsRefusedByName) {
    for (int32_t index = 0; index <= BuiltinSubstanceCount; ++index) {
        ClearErrorState();
        // The pointer starts as a non-null dummy, so a refusal has to set it to null itself. If it
        // were left alone, the branch for built objects would be taken with an invalid address.
        TFluidObject* object = reinterpret_cast<TFluidObject*>(1);
        CreateFluidObject(index, object);
        // Ownership is taken at once, so the object is freed even when an ASSERT below leaves the
        // test early.
        std::unique_ptr<TFluidObject> owned(object);
        // The tabulated high-accuracy fluids are offered once their saturation line is known.
        if (TabulatedFluidUsable(index)) {
            auto* fluid = dynamic_cast<THighAccuracyFluid*>(object);
            ASSERT_NE(fluid, nullptr) << index;
            // R744 is another name for carbon dioxide: it uses the equation data of CarbonDioxide,
            // while FluidIndex keeps the number that was asked for.
            EXPECT_EQ(fluid->SubstanceIndex, index == fluid::R744 ? fluid::CarbonDioxide : index);
        }
        if (object) {
            EXPECT_EQ(object->FluidIndex, index);
            EXPECT_EQ(object->Next, nullptr);
            EXPECT_EQ(ErrorCode, 0) << index;
        } else {
            // Only a high-accuracy fluid whose equation is not usable yet is refused.
            EXPECT_EQ(std::string(BuiltinFluids[index].HelpPage), hpHighAccuracy) << index;
            EXPECT_FALSE(TabulatedFluidUsable(index)) << index;
            EXPECT_EQ(ErrorCode, 29) << index;
            EXPECT_EQ(LoadMessageText(ErrorCode), Substances[index].Name + " is not a recognized substance name.");
        }
    }
    // Those built by a model of their own, whatever the tabulated equations can do.
    for (int32_t index : {fluid::Defer, fluid::Air, fluid::AirH2O, fluid::Ammonia, fluid::CH4, fluid::R11, fluid::R502,
                          fluid::SO2, fluid::Steam, fluid::NO, fluid::Nitrogen, fluid::Water, fluid::Propane,
                          fluid::NButane, fluid::SteamNBS, fluid::R141b, fluid::R717, fluid::R718, fluid::R404A,
                          fluid::PropaneHa, fluid::NButaneHa, fluid::SteamIAPWS}) {
        ClearErrorState();
        EXPECT_NE(MakeFluidObject(index), nullptr) << index;
        EXPECT_EQ(ErrorCode, 0) << index;
    }
    EXPECT_NE(dynamic_cast<TAirH2OFluid*>(MakeFluidObject(2).get()), nullptr);
    EXPECT_NE(dynamic_cast<TIdealGasFluid*>(MakeFluidObject(25).get()), nullptr);
    // Names that share a model share its type; each object keeps the index it was made for.
    for (int32_t steam : {26, 36, 42}) {
        auto object = MakeFluidObject(steam);
        EXPECT_NE(dynamic_cast<TSteamNBSFluid*>(object.get()), nullptr);
        EXPECT_EQ(object->FluidIndex, steam);
    }
    // Air is a TAirFluid but not a TIdealGasFluid, whereas the ideal gases also pass as TAirFluid,
    // so code that casts to tell them apart must test for the narrower type.
    auto air = MakeFluidObject(1);
    EXPECT_EQ(dynamic_cast<TIdealGasFluid*>(air.get()), nullptr);
    EXPECT_NE(dynamic_cast<TAirFluid*>(air.get()), nullptr);
    ClearErrorState();
    // The first number past the table is refused like an unknown substance, with null and code 29.
    EXPECT_EQ(MakeFluidObject(MaxSubstanceIndex + 1), nullptr);
    EXPECT_EQ(ErrorCode, 29);
}

// The model each built-in number builds outside the high-accuracy family (whose
// types the tabulated-fluid tests hold): the gas record of an ideal gas, the data set
// of a Martin-Hou refrigerant.
TEST_F(FluidObjectFactoryTest, EachBuiltinNumberBuildsItsModel) {
    const struct {
        int32_t number;
        // A type_info cannot be copied, so the row holds a reference; the object that typeid
        // refers to lives until the program ends.
        const std::type_info& type;
        int32_t record;  // RecordId of an ideal gas, DataSet of a Martin-Hou fluid
    } cases[] = {
        {0, typeid(TFluidObject), 0},      {1, typeid(TAirFluid), 201},       {2, typeid(TAirH2OFluid), 0}  ,
        {3, typeid(TMartinHouFluid), 10},  {4, typeid(TIdealGasFluid), 202},  {5, typeid(TIdealGasFluid), 203},
        {6, typeid(TIdealGasFluid), 204},  {7, typeid(TIdealGasFluid), 205},  {8, typeid(TIdealGasFluid), 209},
        {9, typeid(TIdealGasFluid), 208},  {10, typeid(TIdealGasFluid), 210}, {11, typeid(TIdealGasFluid), 211},
        {12, typeid(TIdealGasFluid), 206}, {13, typeid(TIdealGasFluid), 212}, {14, typeid(TIdealGasFluid), 207},
        {15, typeid(TMartinHouFluid), 1},  {16, typeid(TMartinHouFluid), 2},  {17, typeid(TMartinHouFluid), 11},
        {18, typeid(TMartinHouFluid), 3},  {19, typeid(TMartinHouFluid), 9},  {20, typeid(TMartinHouFluid), 4},
        {21, typeid(TMartinHouFluid), 5},  {22, typeid(TMartinHouFluid), 6},  {23, typeid(TMartinHouFluid), 7},
        {24, typeid(TMartinHouFluid), 8},  {25, typeid(TIdealGasFluid), 213}, {26, typeid(TSteamNBSFluid), 0},
        {27, typeid(TIdealGasFluid), 214}, {30, typeid(TWaterFluid), 0},      {32, typeid(TMartinHouFluid), 15},
        {35, typeid(TMartinHouFluid), 18}, {36, typeid(TSteamNBSFluid), 0},   {38, typeid(TMartinHouFluid), 20},
        {39, typeid(TMartinHouFluid), 15}, {40, typeid(TMartinHouFluid), 18}, {41, typeid(TMartinHouFluid), 10},
        {42, typeid(TSteamNBSFluid), 0},   {44, typeid(TMartinHouFluid), 21}, {45, typeid(TMartinHouFluid), 22},
        {46, typeid(TMartinHouFluid), 23},
    };
    // Several numbers may share one data set: 32 and 39 both use 15, 35 and 40 use 18, 3 and 41
    // use 10. FluidIndex still tells them apart.
    for (const auto& c : cases) {
        SCOPED_TRACE(Substances[c.number].Name);
        std::unique_ptr<TFluidObject> object = MakeFluidObject(c.number);
        ASSERT_NE(object, nullptr);
        // Comparing typeid demands the exact class, where a dynamic_cast would also accept a
        // derived one.
        EXPECT_EQ(typeid(*object), c.type);
        EXPECT_EQ(object->FluidIndex, c.number);
        // The record is compared just for the two families that have one. The 0 in rows such as
        // water or steam is a filler that is not looked at.
        if (auto* gas = dynamic_cast<TAirFluid*>(object.get())) {
            EXPECT_EQ(gas->RecordId, c.record);
        }
        if (auto* refrigerant = dynamic_cast<TMartinHouFluid*>(object.get())) {
            EXPECT_EQ(refrigerant->DataSet, c.record);
        }
    }
}

// Each row of the fluid table is built, as a model of the row's kind (which decides the
// property plots a substance offers). R32 and R744 are listed as real fluids but built
// by high-accuracy models.
TEST_F(FluidObjectFactoryTest, EveryFluidOfTheTableIsBuiltAsAModelOfItsKind) {
    for (const TBuiltinFluid& fluid : BuiltinFluids) {
        SCOPED_TRACE(fluid.Name);
        ClearErrorState();
        std::unique_ptr<TFluidObject> object = MakeFluidObject(fluid.Number);
        // A null object is excused for a high-accuracy fluid that is not usable yet; for other
        // kinds it fails at the next line.
        if (!object && fluid.Kind == skHighAccuracy && !TabulatedFluidUsable(fluid.Number)) continue;
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(ErrorCode, 0);
        EXPECT_EQ(object->FluidIndex, fluid.Number);
        TFluidObject* model = object.get();
        switch (fluid.Kind) {
            // The exact type is compared because the models derive from TFluidObject, so a cast to
            // it would succeed for each of them.
            case skDefer: EXPECT_EQ(typeid(*model), typeid(TFluidObject)); break;
            case skIdealGas:
                EXPECT_NE(dynamic_cast<TAirFluid*>(model), nullptr);
                EXPECT_EQ(dynamic_cast<TAirH2OFluid*>(model), nullptr);
                break;
            case skMoistAir: EXPECT_NE(dynamic_cast<TAirH2OFluid*>(model), nullptr); break;
            case skRealFluid:
                EXPECT_TRUE(dynamic_cast<TMartinHouFluid*>(model) || dynamic_cast<TWaterFluid*>(model) ||
                            dynamic_cast<THighAccuracyFluid*>(model));
                break;
            case skHighAccuracy: EXPECT_NE(dynamic_cast<THighAccuracyFluid*>(model), nullptr); break;
            // A kind added to the table without a case here fails the test instead of passing
            // unchecked.
            default: ADD_FAILURE() << "kind " << fluid.Kind;
        }
    }
}

TEST_F(FluidObjectFactoryTest, AStringNamingASubstanceReplacesTheObjectInItsPlace) {
    MakeDeferredChain();
    // The successor is noted before the exchange, to show afterwards that the new head still links
    // to the same object.
    TFluidObject* second = equation_.PropertyObjects->Next;
    TFluidObject* object = equation_.PropertyObjects;
    const int32_t name = PoolString("air");
    // The head of the chain and the object are both passed by reference, and both must point to
    // the replacement afterwards. Pointers copied earlier to the replaced object are not updated.
    ChangeFluidObject(name, equation_.PropertyObjects, object);
    ASSERT_EQ(ErrorCode, 0);
    EXPECT_EQ(equation_.PropertyObjects, object);
    EXPECT_NE(dynamic_cast<TAirFluid*>(object), nullptr);
    EXPECT_EQ(object->FluidIndex, 1);
    // The replacement remembers the pool index of the name it was built for, and takes over the
    // property code, inputs and Next link of its predecessor. Losing Next would cut off the rest
    // of the chain.
    EXPECT_EQ(object->FluidNameIndex, name);
    EXPECT_EQ(object->PropertyCode, 211);
    EXPECT_EQ(object->NumInputs, 2);
    EXPECT_EQ(object->InputKinds[1], piPressure);
    EXPECT_EQ(object->Next, second);
    // The second object of the chain is replaced as its predecessor's successor.
    TFluidObject* tail = second;
    ChangeFluidObject(PoolString("N2"), equation_.PropertyObjects, tail);
    // Here the head stays as it is, and the link in the first object has to be redirected to the
    // new one.
    EXPECT_EQ(equation_.PropertyObjects->Next, tail);
    EXPECT_EQ(tail->FluidIndex, 12);
    EXPECT_EQ(tail->PropertyCode, 213);
}

TEST_F(FluidObjectFactoryTest, NamesThatCannotBeUsedLeaveTheOldObject) {
    MakeDeferredChain();
    TFluidObject* const old = equation_.PropertyObjects;
    struct Case {
        const char* name;
        const char* message;
    };
    // DEFER has number 0 in the table, yet a string may not choose it, since that would put one
    // placeholder in the place of another. The messages quote the names in upper case, however
    // they were typed.
    const Case cases[] = {{"DEFER", "DEFER is not a recognized substance name."},
                          {"Steem", "STEEM is not a recognized substance name."},
                          {"Oxygenium", "OXYGENIUM is not a recognized substance name."},
                          {"r7444", "R7444 is not a recognized substance name."}};
    for (const Case& c : cases) {
        ClearErrorState();
        // A fresh copy of the pointer is passed each time, so a change made by one case cannot
        // carry over to the next.
        TFluidObject* object = old;
        ChangeFluidObject(PoolString(c.name), equation_.PropertyObjects, object);
        EXPECT_EQ(LoadMessageText(ErrorCode), c.message);
        EXPECT_EQ(object, old);
        EXPECT_EQ(equation_.PropertyObjects, old);
    }
    ClearErrorState();
    // This object lives on the stack and is not linked into the chain. The name is a valid one, so
    // code 353 must come from the failed search for the object. Replacing it regardless would
    // leave the new object without a place in the chain.
    TFluidObject stranger;
    TFluidObject* object = &stranger;
    ChangeFluidObject(PoolString("Air"), equation_.PropertyObjects, object);
    EXPECT_EQ(ErrorCode, 353);
    EXPECT_EQ(object, &stranger);
    EXPECT_EQ(equation_.PropertyObjects, old);
}

}  // namespace
}  // namespace qel
