import QtQuick
import QtTest
import VESKO 1.0

TestCase {
    name: "Enums"

    function test_values_data() {
        return [
            { tag: "baud disable", v: VeskoEnums.CanbusBaud_Disable, e: -1 },
            { tag: "module time", v: VeskoEnums.Module_Time, e: 200 },
            { tag: "broadcast", v: VeskoEnums.Device_All_Broadcast, e: 7 },
            { tag: "forward data", v: VeskoEnums.ForwardData, e: 34 },
            { tag: "gain loss", v: VeskoEnums.GainLossSensor_index, e: 168 },
            { tag: "lamp gear 8", v: VeskoEnums.Lamp_Gear_8, e: 44 },
            { tag: "load defaults", v: VeskoEnums.LoadDefaultSettingsFromFlash, e: 78 },
            { tag: "link online (capitalised twin)", v: VeskoEnums.VeskoOnline, e: 1 },
            { tag: "log transfer (capitalised twin)", v: VeskoEnums.VeskoLogTransfer, e: 5 },
            { tag: "first user sensor", v: VeskoEnums.Custom0, e: 100 }
        ]
    }
    function test_values(d) { compare(d.v, d.e) }
}
